/*
 * Keeps the map of held catalog texts in step with the holds KivHoldCatalogText makes for the
 * process: an entry joins the map with a hold and leaves it with a std::nullopt call. Texts come
 * either from the client through Synced, without a disk text, or from an applied rename through
 * DescriptionChanged, with one. That disk text decides whether a change on disk may drop the
 * entry. The functions at the end route document events here and make the descriptions'
 * diagnostics due.
 */
#include "lsp/catalog_views.h"

#include <set>

#include "host/catalog_names.h"
#include "host/catalogs.h"
#include "lsp/document.h"
#include "lsp/world.h"
#include "session/description_load.h"

namespace kivdb_lsp {

CatalogViews::~CatalogViews() {
    for (const auto& [path, held] : held_) KivHoldCatalogText(path, std::nullopt);
}

std::optional<std::string> CatalogViews::Text(const std::string& path) const {
    auto it = held_.find(path);
    if (it == held_.end()) return std::nullopt;
    return it->second.text;
}

// The hold is made before the move, which would leave held.text empty. A second Hold on the same
// path replaces the first.
void CatalogViews::Hold(const std::string& path, Held held) {
    KivHoldCatalogText(path, held.text);
    held_[path] = std::move(held);
}

// The key is read before erase destroys it, and the iterator is dead afterwards.
void CatalogViews::GiveBack(std::map<std::string, Held>::iterator it) {
    KivHoldCatalogText(it->first, std::nullopt);
    held_.erase(it);
}

void CatalogViews::Synced(const std::string& path, const std::string& text) { Hold(path, {text, std::nullopt}); }

void CatalogViews::Closed(const std::string& path) {
    auto it = held_.find(path);
    if (it != held_.end()) GiveBack(it);
}

bool CatalogViews::ChangedOnDisk(const std::string& path) {
    auto it = held_.find(path);
    // The client's own view stays: it tells of its buffer itself.
    if (it == held_.end() || !it->second.disk) return false;
    GiveBack(it);
    return true;
}

bool CatalogViews::Refresh() {
    bool any = false;
    for (auto it = held_.begin(); it != held_.end();) {
        // Taken first because GiveBack erases the current entry; erasing from a std::map leaves
        // the other iterators good.
        auto next = std::next(it);
        // Whole texts are compared, so a file rewritten with the same bytes keeps its held text.
        if (it->second.disk && kivdb_session::ReadWhole(it->first) != it->second.disk) {
            GiveBack(it);
            any = true;
        }
        it = next;
    }
    return any;
}

bool CatalogViews::DescriptionChanged(const std::string& uri, const std::string& text) {
    if (!pending_ || pending_->uri != uri) return false;
    // An edit may arrive in several changes: a text between the two states keeps the rename
    // pending, any other drops it.
    if (text != pending_->after) {
        if (!PartlyRenamed(pending_->before, pending_->spans, pending_->old_name, pending_->new_name, text))
            pending_.reset();
        return false;
    }
    for (auto& [path, after] : pending_->catalogs) {
        auto it = held_.find(path);
        if (it != held_.end() && !it->second.disk) continue;  // the client tells of this one itself
        // An edit on a text an earlier edit produced keeps the disk text
        // that one was made on.
        std::optional<std::string> disk = it != held_.end() ? it->second.disk : kivdb_session::ReadWhole(path);
        Hold(path, {std::move(after), std::move(disk)});
    }
    pending_.reset();
    return true;
}

// Follows every reading of the text at once, since one name may begin the other. With "x=A;y=A", A
// becoming AB and the text "x=AB;y=A", the first span leaves offsets 3 and 4; only 4 is followed
// by ";y=", and the end is met at 8.
bool PartlyRenamed(std::string_view before, const std::vector<Span>& spans, std::string_view old_name,
                   std::string_view new_name, std::string_view text) {
    // The offsets in `text` where the part of `before` after each span may
    // start: at most one more for each span passed.
    std::set<std::size_t> at = {0};
    std::size_t from = 0;
    for (std::size_t i = 0; i <= spans.size() && !at.empty(); ++i) {
        std::size_t begin = i < spans.size() ? spans[i].begin : before.size();
        // Refuses spans that overlap, are out of order or pass the end, which also keeps the
        // substr below in range.
        if (begin < from || begin > before.size()) return false;
        std::string_view fixed = before.substr(from, begin - from);
        std::set<std::size_t> next;
        for (std::size_t o : at) {
            if (text.substr(o, fixed.size()) != fixed) continue;
            std::size_t after = o + fixed.size();
            if (i == spans.size()) {
                // The tail must end the text exactly, so anything typed after it is no partial
                // rename.
                if (after == text.size()) return true;
                continue;
            }
            for (std::string_view name : {old_name, new_name})
                if (text.substr(after, name.size()) == name) next.insert(after + name.size());
        }
        at = std::move(next);
        if (i < spans.size()) from = spans[i].end;
    }
    return false;
}

bool IsCatalogUri(const std::string& uri) {
    std::string path = FilePath(uri);
    for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs) {
        std::string_view extension = kiv_catalog_names::CatalogExtension(catalog);
        if (path.size() > extension.size() && std::string_view(path).substr(path.size() - extension.size()) == extension)
            return true;
    }
    return false;
}

void DocumentChanged(World& world, const Document& document) {
    if (IsCatalogUri(document.Uri())) {
        world.catalogs.Synced(FilePath(document.Uri()), document.Text());
        return ScheduleDescriptions(world);
    }
    if (world.catalogs.DescriptionChanged(document.Uri(), document.Text())) ScheduleDescriptions(world);
    world.diagnostics.Schedule(document.Uri(), world.now);
}

// Closing a description leaves a pending rename and the held texts as they are.
void DocumentClosed(World& world, const std::string& uri) {
    if (!IsCatalogUri(uri)) return;
    world.catalogs.Closed(FilePath(uri));
    ScheduleDescriptions(world);
}

void ScheduleDescriptions(World& world) {
    for (const auto& [uri, document] : world.documents)
        if (!IsCatalogUri(uri)) world.diagnostics.Schedule(uri, world.now);
}

}  // namespace kivdb_lsp
