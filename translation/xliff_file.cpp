#include "translation/xliff_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

namespace kivdb_translation {

namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kTranslated = "translated";
constexpr const char* kToReview = "needs-review-translation";

// The 1-based line of a byte of the text.
class LineOf {
public:
    explicit LineOf(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') feeds_.push_back(static_cast<std::ptrdiff_t>(i));
    }
    int operator()(std::ptrdiff_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(feeds_.begin(), feeds_.end(), offset) - feeds_.begin());
    }

private:
    std::vector<std::ptrdiff_t> feeds_;
};

// A text element's characters; false at the first element inside it.
bool TextOf(const pugi::xml_node& element, std::string& text, pugi::xml_node& markup) {
    text.clear();
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        else if (child.type() == pugi::node_element) {
            markup = child;
            return false;
        }
    }
    return true;
}

// Collects the document's text. XML reads a carriage return in a text as
// a line end; only a character reference keeps it. pugixml writes the
// texts' ones as they are, and no other.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& text) : text_(text) {}
    void write(const void* data, std::size_t size) override {
        const std::string_view bytes(static_cast<const char*>(data), size);
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t cr = std::min(bytes.find('\r', at), bytes.size());
            text_.append(bytes.substr(at, cr - at));
            if (cr < bytes.size()) text_.append("&#13;");
            at = cr + 1;
        }
    }

private:
    std::string& text_;
};

struct Reader {
    const LineOf& line_of;
    TranslationFile& file;
    std::vector<TranslationProblem>& problems;

    void Problem(const pugi::xml_node& at, std::string words) {
        problems.push_back({line_of(at.offset_debug()), std::move(words)});
    }
    // The units of a body, in file order, those of its groups included: a
    // walk with a stack of its own, since groups may nest without bound.
    void Units(const pugi::xml_node& body) {
        std::vector<pugi::xml_node> next{body.first_child()};
        while (!next.empty()) {
            const pugi::xml_node node = next.back();
            if (!node) {
                next.pop_back();
                continue;
            }
            next.back() = node.next_sibling();
            const std::string_view name = node.name();
            if (name == "group") next.push_back(node.first_child());
            else if (name == "trans-unit") Unit(node);
        }
    }
    void Unit(const pugi::xml_node& element) {
        TranslationUnit unit;
        unit.line = line_of(element.offset_debug());
        const pugi::xml_attribute resname = element.attribute("resname");
        unit.key = resname ? resname.value() : element.attribute("id").value();
        if (unit.key.empty()) return Problem(element, "a trans-unit without an id: the catalog key is its id");
        const pugi::xml_node source = element.child("source");
        if (!source) return Problem(element, "\"" + unit.key + "\" has no source");
        pugi::xml_node markup;
        const pugi::xml_node target = element.child("target");
        if (!TextOf(source, unit.source, markup) || (target && !TextOf(target, unit.translation, markup)))
            return Problem(markup, "\"" + unit.key + "\" holds <" + markup.name() +
                                       ">: catalogs hold plain texts, without inline markup");
        const std::string_view state = target.attribute("state").value();
        unit.fuzzy = target && (state.substr(0, 6) == "needs-" || std::string_view(element.attribute("approved").value()) == "no");
        // A unit left untranslated holds no target, or its state says so.
        if (state == "new" || state == "needs-translation") unit.fuzzy = false;
        file.units.push_back(std::move(unit));
    }
};

}  // namespace

std::string WriteXliff(const TranslationFile& file) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node xliff = doc.append_child("xliff");
    xliff.append_attribute("version") = "1.2";
    xliff.append_attribute("xmlns") = kNamespace;
    pugi::xml_node f = xliff.append_child("file");
    f.append_attribute("original") = (file.project + ".KivDlg").c_str();
    f.append_attribute("source-language") = kSourceLanguage;
    if (!file.language.empty()) f.append_attribute("target-language") = file.language.c_str();
    f.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = f.append_child("body");
    for (const TranslationUnit& unit : file.units) {
        pugi::xml_node u = body.append_child("trans-unit");
        u.append_attribute("id") = unit.key.c_str();
        u.append_attribute("resname") = unit.key.c_str();
        u.append_attribute("xml:space") = "preserve";
        const bool translated = !unit.translation.empty() || unit.fuzzy;
        if (translated) u.append_attribute("approved") = unit.fuzzy ? "no" : "yes";
        u.append_child("source").text() = unit.source.c_str();
        if (translated) {
            pugi::xml_node target = u.append_child("target");
            target.append_attribute("state") = unit.fuzzy ? kToReview : kTranslated;
            target.text() = unit.translation.c_str();
        }
        if (!unit.file.empty()) {
            pugi::xml_node group = u.append_child("context-group");
            group.append_attribute("purpose") = "location";
            pugi::xml_node source_file = group.append_child("context");
            source_file.append_attribute("context-type") = "sourcefile";
            source_file.text() = unit.file.c_str();
            pugi::xml_node line = group.append_child("context");
            line.append_attribute("context-type") = "linenumber";
            line.text() = unit.file_line;
        }
        if (!unit.note.empty()) {
            pugi::xml_node note = u.append_child("note");
            note.append_attribute("from") = "developer";
            note.text() = unit.note.c_str();
        }
    }
    std::string text;
    TextWriter writer(text);
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return text;
}

bool ReadXliff(std::string_view text, TranslationFile& file, std::vector<TranslationProblem>& problems) {
    const LineOf line_of(text);
    pugi::xml_document doc;
    // Every blank of a text counts; blanks between elements are skipped below.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    const std::size_t before = problems.size();
    if (!parsed) {
        problems.push_back({line_of(parsed.offset), std::string("not well-formed XML: ") + parsed.description()});
        return false;
    }
    const pugi::xml_node xliff = doc.child("xliff");
    Reader reader{line_of, file, problems};
    if (!xliff) {
        problems.push_back({1, "not an XLIFF file: no <xliff> element"});
        return false;
    }
    const std::string_view version = xliff.attribute("version").value();
    if (version != "1.2" && version != "1.1") {
        reader.Problem(xliff, "XLIFF version \"" + std::string(version) + "\" is not read: export and import XLIFF 1.2");
        return false;
    }
    for (const pugi::xml_node& f : xliff.children("file")) {
        if (file.language.empty()) file.language = f.attribute("target-language").value();
        reader.Units(f.child("body"));
    }
    return problems.size() == before;
}

}  // namespace kivdb_translation
