// The player's side of the commands it sends, and its reads of its own agent: the queued
// commands stamped per kind (whose times the reception thread's count of holes reads through the
// hand-back), the server's counters, the team message to say, the feature cache and the view
// change handed to the next update. Reading thread, save setChangeViewCommand.

#include <cstring>
#include <iostream>

#include "player/PlayerWorldModel.h"
#include "runtime/BoundedCopy.h"

namespace {

// Guards every index by command kind. Negative kinds, and kinds from CMD_MAX_COMMANDS up, are
// refused before they reach the arrays sized CMD_MAX_COMMANDS.
bool isCommandKind(CommandT c) {
  return c >= 0 && c < CMD_MAX_COMMANDS;
}

}  // namespace

PlayerWorldModel::PlayerWorldModel(ServerSettings* ss, PlayerSettings* ps, Formations* fs)
    : SS(ss),
      PS(ps),
      formations(fs),
      mHandOver(ss, ps, fs),
      mSSForUpdate(mHandOver.getServerSettingsForUpdate()) {
  // Slot c is filled with a command of kind c and unknown arguments, so a slot's kind always
  // matches its index even before anything is queued.
  for (int c = 0; c < CMD_MAX_COMMANDS; ++c)
    queuedCommands[c] = SoccerCommand(SoccerTypes::getCommandFromInt(c), UnknownDoubleValue,
                                      UnknownDoubleValue, UnknownDoubleValue);
}

// ---------------------------------------------------------------- the agent

TiredNessT PlayerWorldModel::getAgentTiredNess() const {
  // Tiredness is graded from the agent's stamina against the server's recover-decrement threshold
  // and maximum stamina.
  return agent().getStamina().getTiredNess(SS->getRecoverDecThr(), SS->getStaminaMax());
}

double PlayerWorldModel::getAgentViewFrequency(ViewAngleT va, ViewQualityT vq) const {
  // The illegal values mean "as now": the agent's current angle and quality are used.
  if (va == VA_ILLEGAL) va = getAgentViewAngle();
  if (vq == VQ_ILLEGAL) vq = getAgentViewQuality();
  double dAngleFactor = va == VA_NARROW ? 0.5 : (va == VA_WIDE ? 2.0 : 1.0);
  double dQualityFactor = vq == VQ_LOW ? 0.5 : 1.0;
  // A narrow angle halves the frequency, a wide one doubles it, and low quality halves it. For
  // example, wide and low gives 2.0 × 0.5 = 1.0, the same as normal and high.
  return dAngleFactor * dQualityFactor;
}

bool PlayerWorldModel::isFullStateOn(SideT s) const {
  // SIDE_ILLEGAL stands for the agent's own side. Any other side that is neither left nor right
  // gives false.
  if (s == SIDE_ILLEGAL) s = view().getSide();
  if (s == SIDE_LEFT) return SS->getFullStateLeft();
  if (s == SIDE_RIGHT) return SS->getFullStateRight();
  return false;
}

// ---------------------------------------------------------------- the commands sent

int PlayerWorldModel::getNrOfCommands(CommandT c) const {
  // Kinds outside the table give UnknownIntValue rather than a counter.
  return isCommandKind(c) ? view().iCommandCounters[c] : UnknownIntValue;
}

// Each command of a legal kind replaces the slot of its kind and is stamped with the current time,
// so a later command of the same kind in the list wins. Kinds out of range are skipped. The
// stamped times are then handed back to the reception thread, whose count of holes compares them
// with the server's counters.
bool PlayerWorldModel::processQueuedCommands(const SoccerCommand* commands, int iCommands) {
  if (iCommands > CMD_MAX_COMMANDS) {
    std::cerr << "(WorldModel::setQueuedCommands) queuedCommands array cannot "
              << "contain so many commands!" << std::endl;
    return false;
  }
  // A null list succeeds only when it claims no commands.
  if (commands == nullptr) return iCommands <= 0;
  for (int i = 0; i < iCommands; ++i) {
    if (!isCommandKind(commands[i].commandType)) continue;
    SoccerCommand& slot = queuedCommands[commands[i].commandType];
    slot = commands[i];
    slot.time = view().getCurrentTime();
  }
  mHandBack.shareQueuedCommandTimes(queuedCommands);
  return true;
}

bool PlayerWorldModel::isQueuedActionPerformed() const {
  Time timeBefore = view().timeLastSenseMessage - 1;
  for (int c = 0; c < CMD_MAX_COMMANDS; ++c) {
    // A command stamped one cycle before the last body message, whose counter the body message
    // left unchanged, was lost. For example, with the body message at 50 and a dash stamped 49
    // with performedCommands false, the result is false.
    if (queuedCommands[c].time == timeBefore && !view().performedCommands[c]) return false;
  }
  return true;
}

bool PlayerWorldModel::setChangeViewCommand(SoccerCommand soc) {
  // Always true: the change only waits in the hand-back until the reception thread's next update
  // takes it.
  mHandBack.setChangeViewCommand(soc);
  return true;
}

bool PlayerWorldModel::setCommunicationString(const char* str) {
  // copyBounded keeps the copy within the buffer, so a longer string is cut rather than
  // overflowing.
  copyBounded(m_strCommunicate, sizeof(m_strCommunicate), str);
  return true;
}

Feature PlayerWorldModel::getFeature(FeatureT type) const {
  // An out-of-range type reads as a default Feature, and setting one is refused with false.
  return type >= 0 && type < MAX_FEATURES ? m_features[type] : Feature();
}

bool PlayerWorldModel::setFeature(FeatureT type, const Feature& feature) {
  if (type < 0 || type >= MAX_FEATURES) return false;
  m_features[type] = feature;
  return true;
}

// Illegal slots, which are kinds never queued, are left out of the listing.
void PlayerWorldModel::showQueuedCommands(std::ostream& os) const {
  os << "Commands in queue:" << std::endl;
  for (const SoccerCommand& command : queuedCommands)
    if (!command.isIllegal()) command.show(os);
}
