#pragma once

#include "runtime/ServerSettings.h"
#include "worldmodel/WorldState.h"

class WorldModel;

// The raw text of the last see, sense and hear message, kept on the reception side beside the
// reception copy of the state and never handed to the reader: a message's logging and a player's
// perception read it on the reception thread. The texts are copies for the log, not the
// messages: they keep a message's first 4095 characters, enough to tell it, where the server's
// datagram may hold up to 8192 bytes; a longer text is cut here, never when received.
struct LastMessageTexts {
  static constexpr int kLogCopySize = 4096;
  char strSee[kLogCopySize] = "";
  char strSense[kLogCopySize] = "";
  char strHear[kLogCopySize] = "";
};

// The reception copy of the world state: the picture the reception thread writes and the world
// model hands over to the reading thread.
//
// Anyone on the reception thread may read it (get(), texts()); the only way to write it is a
// ReceptionWrite, its one friend.
// The world model is not a friend either, so an update operation that does not open a write
// does not compile, and no write can happen outside an open write, whose end publishes it.
class ReceptionCopy {
 public:
  const WorldState& get() const { return mState; }
  const LastMessageTexts& texts() const { return mTexts; }

 private:
  friend class ReceptionWrite;
  WorldState mState;
  LastMessageTexts mTexts;
};

// One write to the world model's reception copy (reception thread, or start-up before it runs).
//
// The constructor opens the write; state() hands out the reception copy for its changes; the
// end of the outermost open write publishes the copy (its changed sections) into the shared
// copy once, and, if any write of it asked for it (signalReader), sets the new-information flag
// and wakes the reader after the lock is released. Writes nest: an update operation opens its
// own, which is cheap inside a message's batch (WorldModel::UpdateBatch is this class), and
// the message is handed over whole at the batch's end. A write that never asked for the state
// publishes nothing.
//
// A write is also what an update operation (WorldUpdate.h) takes by value: built from the world
// model it opens a write, copied from an open write it opens one nested in it (a copy is a new
// nested write, never a second owner of the same one).
//
// The reference from state() serves this write only: kept beyond the write's end, its changes
// would miss the publication and the section versions (see StateSection).
class ReceptionWrite {
 public:
  ReceptionWrite(WorldModel& wm);  // NOLINT(google-explicit-constructor): opens a write
  // A write nested in `outer`, on the same world model.
  ReceptionWrite(const ReceptionWrite& outer);
  ~ReceptionWrite();
  ReceptionWrite& operator=(const ReceptionWrite&) = delete;

  // The reception copy, for this write's changes; marks the picture for publication.
  WorldState& state();
  // The last messages' texts, for this write's changes; they are not published.
  LastMessageTexts& lastMessageTexts();
  // With bSignal, the publication at the outermost end carries news: the reader wakes.
  void signalReader(bool bSignal);
  // This write, if outermost, publishes nothing at its end: its changes go with the next
  // publication (a global view's objects, handed over with the view's end, so that a reader
  // never takes half a view even when no batch groups them).
  void handOverWithNext() { mHandOverWithNext = true; }
  // The server parameters as the reception side knows them, which a player type's change
  // writes; publishServerSettings hands them to the reader's next refresh.
  ServerSettings& serverSettings();
  void publishServerSettings();

 private:
  WorldModel& mWm;
  bool mHandOverWithNext = false;
};
