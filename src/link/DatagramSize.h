#pragma once

// The largest datagram the soccer server sends or takes, its terminating zero included (the
// server's own buffer). The reception buffer holds one such datagram (and one byte more, to tell
// a datagram that exceeds it); a batch of outgoing texts holds as much as one datagram, so any
// text the server would take fits an empty batch.
constexpr int kMaxDatagramSize = 8192;
