#pragma once
// The rows of the person window's organisation page: a member of the player's organisation and
// a request to join it, as record 149 fills them.
#include <cstdint>

struct COrgMember {
    int32_t id = 0;            // 0: a free record (it ends the list)
    int32_t orderValue = 0;    // among equal ranks and online states, the lower first
    uint8_t online = 0;
    int32_t value1 = 0, value2 = 0;   // sent with the member, not shown
    uint8_t level = 0;
    char classText[13] = {};   // 12 bytes received
    char name[20] = {};        // 12 bytes received
    char postText[20] = {};    // 19 bytes received
    int32_t rank = 0;          // from the post text
    int32_t reserved = 0;
};

struct COrgJoinRequest {
    int32_t id = 0;
    int16_t value = 0;         // shown
    char name[17] = {};        // 16 bytes received, shown
    int16_t extra16 = 0;       // from the request itself, not shown
    uint8_t extra8 = 0;
    uint8_t detailByte = 0;    // from its details, not shown
    int32_t detailValues[2] = {};
    char text[9] = {};         // 8 bytes received, shown
};
