/*
 * Each call appends one trainer command text to the queue; nothing is sent here.
 */
#include "lab/GlobalGameSettings.h"

void GlobalGameSettings::GameModePlayOn() {
  mQueue.push("(change_mode play_on)");
}

void GlobalGameSettings::GameModeFreeKickLeft() {
  mQueue.push("(change_mode free_kick_l)");
}

void GlobalGameSettings::RecoverStamina() {
  mQueue.push("(recover)");
}
