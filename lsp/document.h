// One open document: its text as the client last sent it, its version, the
// position mapper of that text, and what was worked out from it (good until
// the text changes; its storage is used again for the next text's).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/position_map.h"

namespace kivdb_lsp {

class Document {
public:
    Document(std::string uri, int version, std::string text);
    Document(const Document&) = delete;  // the mapper views the text
    Document& operator=(const Document&) = delete;

    const std::string& Uri() const { return uri_; }
    int Version() const { return version_; }
    const std::string& Text() const { return text_; }
    const PositionMap& Map() const { return map_; }
    // The description name the file stands for (its file name without
    // ".KivDlg"), which names its catalogs.
    const std::string& Name() const { return name_; }

    // Applies one entry of a didChange's contentChanges: a whole new text
    // (taken out of the entry), or a range and its replacement. False (the
    // text unchanged) when the entry is malformed.
    bool Apply(nlohmann::json& change, PositionEncoding encoding, std::string& error);
    void SetVersion(int version) { version_ = version; }

    // The analysis of the current text, made on first need, by `run` when
    // given (which runs the pass it is handed and returns once it is done).
    using PassRunner = std::function<void(const std::function<void()>& pass)>;
    const Analysis& Analyzed(const std::string& search_path, const PassRunner& run = {});

    // The problems last published, for the code actions on them; null when
    // they were found for another version.
    void SetPublished(std::vector<Problem> problems, int version);
    const std::vector<Problem>* Published() const {
        return published_version_ == version_ ? &published_ : nullptr;
    }

private:
    std::string uri_;
    std::string name_;
    int version_;
    std::string text_;
    PositionMap map_;
    Analysis analysis_;
    bool analyzed_ = false;  // analysis_ is of the current text
    std::string analysis_path_;
    std::vector<Problem> published_;
    int published_version_ = -1;
    void Changed();
};

// The description name of a document URI: the last path segment, decoded,
// without ".KivDlg".
std::string DescriptionName(const std::string& uri);
// The local file of a "file://" URI, decoded; empty for any other scheme.
std::string FilePath(const std::string& uri);

}  // namespace kivdb_lsp
