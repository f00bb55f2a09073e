// The single instances that the shell creates and deletes.
#include "client/frontend_stubs/character.h"
#include "client/frontend_stubs/hero.h"
#include "client/frontend_stubs/licence_wnd.h"
#include "client/frontend_stubs/login_wnd.h"
#include "client/frontend_stubs/new_login_wnd.h"
#include "client/frontend_stubs/sel_person_wnd.h"
#include "client/frontend_stubs/server_wnd.h"
#include "client/frontend_stubs/staff_wnd.h"

// Each pointer starts as null before any constructor runs, so code can test whether its object has
// been made.
CServerWnd* g_serverWnd = nullptr;
CLoginWnd* g_loginWnd = nullptr;
CNewLoginWnd* g_newLoginWnd = nullptr;
CStaffWnd* g_staffWnd = nullptr;
CSelPersonWnd* g_selPersonWnd = nullptr;
CLicenceWnd* g_licenceWnd = nullptr;
CHero* g_hero = nullptr;
CCharacter* g_heroCharacter = nullptr;
// The empty braces null all 400 slots; a walk over the table must skip null entries.
CCharacter* g_characters[kMaxCharacters] = {};
