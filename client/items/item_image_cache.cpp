/*
 * Loads item pictures on first request and keeps them in two chained hash tables, one for bag
 * icons and one for big pictures. A getter searches its table before it adds a node and loads the
 * file into that node's picture, and the drawing helpers take what the getters return. Callers get
 * bare pointers that the tables own, so none may be used after FreeItemImages.
 */
#include "client/items/item_image_cache.h"

#include <cstdio>

#include "client/items/item_links.h"
#include "client/ui/animation.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {

constexpr int32_t kTemplateLimit = 200000;
constexpr int kBuckets = 10000;
constexpr const char* kFallbackIcon = "item/bag/01.tcb";

struct Node {
    int32_t id;
    CPicture* picture;
    Node* next;
};

struct Table {
    Node* buckets[kBuckets] = {};

    // For example 123456 gives 23456 and then bucket 2345, and 199999 gives the last bucket, 9999.
    // A negative id could give a negative index, so the getters check InRange before they come
    // here.
    static int BucketOf(int32_t t) { return (t % 100000) / 10; }
    Node* Find(int32_t t) const {
        for (Node* n = buckets[BucketOf(t)]; n; n = n->next)
            if (n->id == t) return n;
        return nullptr;
    }
    Node* Add(int32_t t) {
        // The reference to the head lets one assignment link the new node in front of the old
        // first one. Duplicates are not looked for, so Find must have failed beforehand.
        Node*& head = buckets[BucketOf(t)];
        head = new Node{t, new CPicture, head};
        return head;
    }
    void Free() {
        for (Node*& head : buckets) {
            while (head) {
                // Read before the node is deleted. The bucket ends as null, so the table can be
                // filled again afterwards.
                Node* next = head->next;
                delete head->picture;
                delete head;
                head = next;
            }
        }
    }
};

Table g_bagImages;
Table g_bigImages;

bool InRange(int32_t t) { return t >= 0 && t < kTemplateLimit; }

}  // namespace

bool IsPictureValid(const CPicture* picture) { return picture && picture->m_data && picture->m_width > 0; }

CPicture* GetItemBagImage(int32_t templateId) {
    if (!InRange(templateId)) return nullptr;
    if (Node* n = g_bagImages.Find(templateId)) return n->picture;
    Node* n = g_bagImages.Add(templateId);
    char path[32];
    std::snprintf(path, sizeof path, "item/bag/%06d.tcb", static_cast<int>(templateId));
    // A load that reports success but leaves no pixels counts as failed too. The fallback is
    // loaded into the same CPicture, so the node needs no change.
    if (n->picture->LoadTcb(path) != 0 || !IsPictureValid(n->picture)) {
        n->picture->Free();
        n->picture->LoadTcb(kFallbackIcon);
    }
    return n->picture;
}

CPicture* GetItemBigImage(int32_t templateId) {
    char path[32];
    std::snprintf(path, sizeof path, "item/big/%06d.tcb", static_cast<int>(templateId));
    // Only a file that exists earns a node: a missing one is asked again next time.
    WFile probe;
    if (probe.Open(path) != 0) return nullptr;
    probe.Close();
    if (!InRange(templateId)) return nullptr;
    if (Node* n = g_bigImages.Find(templateId)) return IsPictureValid(n->picture) ? n->picture : nullptr;
    Node* n = g_bigImages.Add(templateId);
    n->picture->LoadTcb(path);
    return IsPictureValid(n->picture) ? n->picture : nullptr;
}

void FreeItemImages() {
    g_bagImages.Free();
    g_bigImages.Free();
}

void DrawItemPicture(WCanvas& canvas, CPicture* picture, int x, int y) {
    if (!IsPictureValid(picture)) return;
    picture->m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(picture->m_sprite, kDrawOpaque);
}

void DrawItemBagIcon(WCanvas& canvas, int32_t templateId, int x, int y) {
    DrawItemPicture(canvas, GetItemBagImage(templateId), x, y);
}

void DrawItemText(int x, int y, const char* text, int colour) {
    if (CMainWindowText* out = MainWindowText()) out->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

void DrawShortOverlay(WCanvas& canvas, int x, int y) {
    constexpr int kShortAlpha = 150;
    CAnimation* freeze = item_links::ItemArt().cooldown;
    if (!freeze || !freeze->m_frames || freeze->m_frameCount <= 0) return;
    freeze->m_frames[0].SetUserData(kShortAlpha);
    canvas.SetPos(x, y).Draw(freeze->m_frames[0], kDrawBlend);
    // The frame belongs to the game screen's animation, so full opacity is put back for whoever
    // draws it next.
    freeze->m_frames[0].SetUserData(255);
}
