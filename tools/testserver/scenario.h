#pragma once
// A scenario: what the test server does on its connections, one step per line.
//
//   accept                  wait for the next connection (the first one is awaited first)
//   hello MODE [PARAM] [hold]   the 7-byte hello; MODE 0 makes the session plain
//   keymsg [MODE] [hold]    read the client's 90-byte key message, log what it holds, and
//                           send the RSA-encrypted session key and MODE (1 = AES-256)
//   badkey [hold]           send 65 bytes that are no session key
//   short TYPE [HEX...]     a short record into the outgoing plaintext
//   long TYPE [HEX...]      a long record
//   text TYPE WORDS...      a short record whose payload is the rest of the line
//   longtext TYPE WORDS...  the same as a long record
//   empty                   one empty record (a single zero byte)
//   bytes HEX...            raw plaintext bytes
//   send [N]                encrypt what waits (padded with zeros to whole blocks in an
//                           encrypted session) and write it; with N only the first N bytes
//                           of everything waiting go out now, the rest with the next send
//   expect [N]              read N command lines (default 1) and log each one
//   expectraw N             read exactly N bytes from the wire and log them in hex
//   quiet MS                wait MS ms and log how many bytes arrived
//   sleep MS
//   close                   close the connection
//   log TEXT
//   loginkey KEYHEX [TIME]  record 73 sub-type 1: the 32-byte login key and the server time;
//                           the key is kept for checkpassword
//   checkpassword WORD PASSWORD  the last expected line's WORD-th word (from 0) must be the
//                           32 hex digits of the password's first AES-256 block under the kept
//                           key (its 4-byte groups reversed); logs "password ok" or fails
//   demo [KEYHEX]           the demo game server until the time-out: every connection gets the
//                           key exchange and record 73 sub-type 1 with the login key (default
//                           32 bytes of 0x33); then its login lines are answered: an account
//                           login gets sub-type 2 and the list of characters (sub-type 11 for
//                           each of the six slots, empty ones with id 0, and 12), a creation is accepted into its free slot and the list sent
//                           again, entering the game with a slot gets record 60 (mkgame's
//                           map 80) and the hero's record 105 on it
//   ingame [long] TYPE WORDS...  (with demo) a record sent after the hero's record 105 each
//                           time a character enters the game, short unless "long"; WORDS are
//                           HEX, or "now+N" / "now-N" for the calendar time N seconds from then
//                           (4 bytes)
//   trickle MS              (with demo) the "ingame" records go out one every MS ms instead of
//                           all at once, each logged ("record N: type T, HEX"); a hero entering
//                           again carries on where the last one stopped
//   on WORDS...             (with demo) starts a group of replies to the first client line that
//                           begins with WORDS; each group answers once, groups in their order
//   reply [long] TYPE WORDS...  (with demo) a record of the last "on" or "arrive" group,
//                           written as for "ingame"; "long" sends the long form
//   hangup                  (with demo) after the last "on" group's replies the server closes
//                           the connection as a server that is done: its end of the stream
//                           first, then the socket once the client has closed its side (logged
//                           "demo: hung up", then "demo: the client closed its side")
//   arrive X Y MAP NX NY    (with demo) starts a group answered once, by the first walk line
//                           ("go x,y digits") whose steps end on cell (X, Y): the hero moves to
//                           cell (NX, NY) of MAP (record 60, then its record 105 there)
//   walkanswers             (with demo) every other walk line is answered with record 7, the
//                           hero's cell where the line's steps end
//   ingamewait MS           (with demo) the "ingame" records after it go out MS ms after
//                           those before it, as batch 2, 3, ...; each batch sent is logged as
//                           "demo: in-game batch N sent"
//   dropafter MS            (with demo) the first time a hero enters the game, the server
//                           closes that connection MS ms later, as a server that goes away
//   silent TEXT [N]         (with demo) a client line that begins with TEXT ('_' stands for a
//                           blank) is logged and left unanswered ("demo: left TEXT unanswered"),
//                           as by a server that never answers it; with N only the N-th such line
//   closeon TEXT [N]        (with demo) the first (or N-th) client line that begins with TEXT is
//                           logged and the server closes that connection at once, without an
//                           answer ("demo: closed the connection on TEXT")
//   ingamewhen FILE         (with demo) as ingamewait, but the records after it go out once
//                           FILE exists (a relative name is found in the server's working
//                           folder): a test's input script writes it ("title FILE") when the
//                           client has shown what came before, however slowly it runs
//   dropwhen FILE           (with demo) as dropafter, but the connection closes once FILE exists
//   keylate MS              (with demo) the login key of every connection after the first that
//                           reaches it (the account's login) goes out MS ms after its key
//                           exchange, as from a slow server; logged "demo: a login key waits"
//   keywhen FILE            (with demo) as keylate, but the key goes out once FILE exists;
//                           logged "demo: a login key waits for FILE"
//   enterat MAP X Y [FACING]  (with demo) heroes enter on this map and cell instead of map 80,
//                           facing the digit FACING (1-8, default 3)
//   include FILE            the steps of another scenario file (a relative name is found beside
//                           this file), as if written here
//   answer TEXT MS TYPE WORDS...  (with demo) a short record sent MS ms after the first command
//                           line that begins with TEXT ('_' in TEXT stands for a blank); WORDS
//                           as for ingame
//   answerwhen TEXT FILE TYPE WORDS...  (with demo) as answer, sent once that line came and
//                           FILE exists
//   burst BYTES [SEED] [MARKERS]  about BYTES bytes of numbered well-formed records into the
//                           outgoing plaintext (see burst.h), MARKERS of them (default 16) records
//                           the client answers with "desc skl N"; the next send writes them at once
//   ingameburst BYTES [SEED] [MARKERS]  (with demo) a burst in the place of an "ingame" record,
//                           sent in one write with the records before it; logged as "burst
//                           N: ..." and, when the client's answer to its last marker comes, as
//                           "burst N taken: ..." with how long the client took
// HEX is pairs of hex digits; "41*300" is the byte 41 three hundred times. "hold" keeps the
// bytes back for the next send. Lines starting with # are comments.
#include <cstdint>
#include <string>
#include <vector>

struct ScenarioStep {
    std::string command;
    std::vector<std::string> args;  // words after the command
    std::string rest;               // the line after the command word, as written
    int line = 0;
};

// Reads a scenario file; false with a message when a line cannot be understood.
bool LoadScenario(const std::string& path, std::vector<ScenarioStep>* steps, std::string* error);

// Turns HEX words into bytes; false on a malformed word.
bool ParseHexWords(const std::vector<std::string>& words, size_t first, std::vector<uint8_t>* out);

// The payload of an "ingame" step (its words after TYPE): HEX words, and "now+N" / "now-N" as
// the calendar time `now` plus N seconds, four bytes little-endian. False on a malformed word.
bool InGamePayload(const ScenarioStep& step, int64_t now, std::vector<uint8_t>* out);
