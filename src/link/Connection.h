#pragma once

#include <netinet/in.h>

#include <atomic>
#include <ostream>

class DatagramBatch;
class ReceivedDatagrams;

// The socket and the server address it talks to.
struct Socket {
  int socketfd = -1;      // -1 when closed
  sockaddr_in serv_addr;  // the server's host address and its well-known port
};

// The client's UDP channel to the soccer server: one socket bound to an ephemeral local port.
// Messages are zero-terminated texts, one per datagram. The first message goes to the port
// given to connect; the server answers from a port of its own for this client, and later
// messages go to that port. Only the server is heard: before its first reply, datagrams from
// its host address; from the first reply on, datagrams from that address and reply port alone.
// So no other host, and no other process on the server's host, can inject messages or redirect
// our commands once the server has answered.
class Connection {
 public:
  Connection();
  // Connects at once and logs the outcome at level 1.
  Connection(const char* strHost, int iPort, int iMaxSize);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Resolves host (a name or a dotted IPv4 address), opens and binds the socket and sets the
  // destination. Reports a failure on the error stream and returns false.
  bool connect(const char* host, int port);
  void disconnect();
  bool isConnected() const;
  // Ends every receive: one that blocks now returns -1 at once, and so does every later one. The
  // socket stays open, so a thread still in receiveMessage never meets a closed or reused
  // descriptor; disconnect once that thread has ended. Sends still work.
  void shutdownReceive();

  // Sends the text with its terminating zero as one datagram; true when all of it was sent.
  bool sendMessage(const char* msg);
  // Sends every text of the batch as a datagram of its own, in order, with as few system calls
  // as the kernel allows (one, normally); a datagram the kernel refuses is skipped and the rest
  // still go. Returns how many were sent whole.
  int sendMessages(const DatagramBatch& batch);

  // Waits for the next datagram from the server and stores at most maxsize - 1 of its bytes,
  // zero-terminated, in msg (a longer datagram is cut). Datagrams from anyone else are dropped
  // (logged at level 1). Returns 1 for a non-empty datagram, 0 for an empty one or a receive
  // that would block, -1 for any other error and once the receiving side is shut
  // (shutdownReceive).
  int receiveMessage(char* msg, int maxsize);
  // The same for every datagram waiting, with one system call: waits for the first, then takes
  // what else is queued (up to the inbox's room) without waiting, in arrival order, each
  // zero-terminated. Returns how many texts the inbox holds (the server's alone: others are
  // dropped and logged as above), 0 for a receive that timed out, -1 for an error and once the
  // receiving side is shut with nothing else taken (the next call then returns -1).
  int receiveMessages(ReceivedDatagrams& inbox);

  // A receive that waits longer than this returns 0 (as a receive that would block does);
  // 0, the default, waits without limit. Applies to the current socket and to later ones.
  bool setReceiveTimeout(int iMilliseconds);

  int getMaxMessageSize() const { return m_iMaxMsgSize; }
  void show(std::ostream& os) const;

 private:
  bool isFromServer(const sockaddr_in& from) const;
  // Whether the datagram from `from` is the server's; follows its reply port, or logs the drop.
  bool acceptFrom(const sockaddr_in& from);
  sockaddr_in destination() const;
  bool applyReceiveTimeout() const;

  Socket m_sock;
  // Port of outgoing messages (network byte order); written by the receiving thread when the
  // server answers, read by the sending threads.
  std::atomic<in_port_t> mDestPort;
  // Whether the server has answered, so that mDestPort is its reply port; receiving thread
  // only (connect sets it before that thread starts).
  bool mServerAnswered = false;
  int m_iMaxMsgSize;
  int mReceiveTimeoutMs = 0;
};
