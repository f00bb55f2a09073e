// Records whose work the dispatcher does itself (filled in step by step).
#include "client/dispatch/dispatch_internal.h"

namespace dispatch {

void HandleTalk(RecordReader rec) {}
void HandleFriends(const RecordReader& rec) {}
void HandleMail(RecordReader rec) {}
void HandleBagCount(const RecordReader& rec) {}
void HandleMapMarkers(const RecordReader& rec) {}
void HandleWarnings(const RecordReader& rec) {}
void HandleHeroStates(const RecordReader& rec) {}
void HandleCharacterStates(const RecordReader& rec) {}
void HandleValueChange(const RecordReader& rec) {}
void HandleFlyingEffect(const RecordReader& rec) {}
void HandleAreaEffect(const RecordReader& rec) {}
void HandleGive(const RecordReader& rec) {}
void HandlePetData(const RecordReader& rec) {}
void HandleSmallRecords(const RecordReader& rec) {}
void HandleTeamAndAnnouncements(const RecordReader& rec) {}
void HandleSignatureAndShop(const RecordReader& rec) {}
void HandleSocial(const RecordReader& rec) {}
void HandleLifeSkills(const RecordReader& rec) {}

}  // namespace dispatch
