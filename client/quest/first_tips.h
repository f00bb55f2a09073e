#pragma once
// The first-time tips: each function marks the first time the player does something (walks,
// locks a target, clicks another player, meets a monster, opens the person or the skill window).
// Each acts once per installation: it sets the game screen's tutorial flag, writes it to
// kv.ini [TUTORIAL] and hands its tip to the tutorial guide when the guide exists. Each
// returns 0.
int ShowFirstMoveTip();
int ShowFirstLockTip();
int ShowFirstClickPlayerTip();
int ShowFirstSeeBugbearTip();
int ShowPersonWindowTip();
int ShowSkillWindowTip();
// Every first-time tip shows again: the six flags and their kv.ini keys become 0.
int ResetFirstTips();
// The tutorial guide's on/off switch: the game screen's switch and kv.ini [TUTORIAL] Show.
int SetTutorialShow(int value);
