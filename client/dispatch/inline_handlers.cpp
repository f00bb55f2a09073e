// Records whose work the dispatcher does itself (filled in step by step).
#include "client/dispatch/dispatch_internal.h"

namespace dispatch {

void HandleTalk(const CRecordReader& rec, CRecordWriter& w) {}
void HandleFriends(const CRecordReader& rec) {}
void HandleMail(const CRecordReader& rec, CRecordWriter& w) {}
void HandleBagCount(const CRecordReader& rec) {}
void HandleMapMarkers(const CRecordReader& rec) {}
void HandleWarnings(const CRecordReader& rec) {}
void HandleHeroStates(const CRecordReader& rec) {}
void HandleCharacterStates(const CRecordReader& rec) {}
void HandleValueChange(const CRecordReader& rec) {}
void HandleFlyingEffect(const CRecordReader& rec) {}
void HandleAreaEffect(const CRecordReader& rec) {}
void HandleGive(const CRecordReader& rec) {}
void HandlePetData(const CRecordReader& rec) {}
void HandleSmallRecords(const CRecordReader& rec) {}
void HandleTeamAndAnnouncements(const CRecordReader& rec) {}
void HandleSignatureAndShop(const CRecordReader& rec) {}
void HandleSocial(const CRecordReader& rec) {}
void HandleLifeSkills(const CRecordReader& rec) {}

}  // namespace dispatch
