// The debugging texts of the object records.

#include <ostream>

#include "worldmodel/Objects.h"

namespace {

// The text of the left team name that records without a team of their own are shown with.
const char* const kDefaultTeamName = "Team_L";

// A fixed-size buffer holding an object's printable name, built from its type and the team name it
// is shown with.
struct ObjectName {
  char str[SoccerTypes::MaxObjectStr];
  ObjectName(ObjectT o, const char* strTeamName) {
    // Terminates the buffer before getObjectStr fills it, so str is a string from the start.
    str[0] = '\0';
    SoccerTypes::getObjectStr(str, o, strTeamName);
  }
};

}  // namespace

void FixedObject::show(std::ostream& os) const {
  // Fixed objects are always named with the default left team name, whatever team the caller plays
  // for.
  ObjectName name(objectType, kDefaultTeamName);
  // Only the first line carries the relative position; each of the three times ends a line of its
  // own.
  os << name.str << " rel(" << posRelative << " r:" << getRelativeDistance()
     << " phi:" << getRelativeAngle() << " t:" << timeRelativePosition << ")"
     << " seen for me:" << timeLastSeenByMe << std::endl
     << " seen for tm:" << timeLastSeenByTeammate << std::endl
     << " heard:" << timeLastHeard << std::endl;
}

void BallObject::show(std::ostream& os) const {
  ObjectName name(objectType, kDefaultTeamName);
  // Prints the whole ball record on one line: relative values, velocity, positions with their
  // times, the changes, and the last-seen and heard times.
  os << name.str << "r: " << getRelativeDistance() << " phi: " << getRelativeAngle()
     << " vel: " << vecGlobalVelocity << " " << timeGlobalVelocity << " rel: " << posRelative
     << ", " << timeRelativePosition << " global: " << posGlobal << ", " << timeGlobalPosition
     << ", changes: " << dRelativeDistanceChange << ", " << dRelativeAngleChange
     << " last seen for me:" << timeLastSeenByMe
     << " last seen for teammate:" << timeLastSeenByTeammate << " last heard:" << timeLastHeard
     << " globalposderived: " << timeGlobalPosDerivedFromSee << std::endl;
}

void PlayerObject::show(std::ostream& os) const {
  // Delegates with the default team name, so the player is named as if on the left team.
  show(kDefaultTeamName, os);
}

void PlayerObject::show(const char* strTeamName, std::ostream& os) const {
  ObjectName name(objectType, strTeamName);
  // The confidence is evaluated at the time of the global position, not at the current time.
  os << name.str << " conf: " << getConfidence(timeGlobalPosition) << " pos: " << posGlobal << ","
     << timeGlobalPosition << " vel: " << vecGlobalVelocity << "," << timeGlobalVelocity
     << " ang (b:" << angGlobalBodyAngle << ",n:" << angGlobalNeckAngle << ")," << timeGlobalAngles
     << "known: " << isKnownPlayer << " lastseenforme:" << timeLastSeenByMe << std::endl
     << " lastseenforteammate:" << timeLastSeenByTeammate << std::endl
     << " lastheard:" << timeLastHeard << std::endl;
}

void AgentObject::show(std::ostream& os) const {
  show(kDefaultTeamName, os);
}

void AgentObject::show(const char* strTeamName, std::ostream& os) const {
  ObjectName name(objectType, strTeamName);
  // The body angle printed is relative to the neck, unlike the global neck angle before it; no
  // line ends here.
  os << name.str << " (global(" << posGlobal << ", " << timeGlobalPosition << ") (vel("
     << vecGlobalVelocity << ", " << timeGlobalVelocity << ") (angles(n:" << angGlobalNeckAngle
     << ", b:" << angBodyAngleRelToNeck << ") ";
  // The stamina's own text follows on the same stream and completes the record.
  stamina.show(os);
}
