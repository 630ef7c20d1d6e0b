// kivdb layout NAME|FILE CONTAINER [--clean [-i]]: a container's grid of
// cells as the designer's layout grid sees it; --clean compacts it and
// writes the description with the new placements.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "generator/resource_generator.h"
#include "layout/layout_grid.h"
#include "model/container_node.h"
#include "model/kinds.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"
#include "tools/tree_text.h"

namespace kivdb_tool {

namespace {

struct LayoutOptions {
    CommonOptions common;
    std::string argument;
    std::string container;
    bool clean = false;
    bool in_place = false;
};

KivDBDialog* FindNode(KivDBDialog* root, const std::string& name) {
    std::vector<KivDBDialog*> stack{root};
    while (!stack.empty()) {
        KivDBDialog* node = stack.back();
        stack.pop_back();
        if (name == node->GetName().CastToCharPtr()) return node;
        for (int i = node->GetChildCount(); i >= 1; --i)
            if (KivDBDialog* child = node->GetChild(i)) stack.push_back(child);
    }
    return nullptr;
}

// A grid that covers the container's own grid size and every layout child's
// cells; the container is grown to it so that its flags line up.
KivDBLayoutGrid GridFor(KivDBContainer& container) {
    int columns = 0, rows = 0;
    container.GetLayout(columns, rows);
    int wanted_columns = std::max(columns, 0), wanted_rows = std::max(rows, 0);
    for (int i = 1; i <= container.GetChildInLayoutCount(); ++i) {
        KivDBDialog* child = container.GetChild(i);
        if (!child) continue;
        short row = 0, column = 0, column_span = 0, row_span = 0;
        unsigned justification = 0;
        child->GetItemLayout(row, column, column_span, row_span, justification);
        if (row < 0 || column < 0 || column_span <= 0 || row_span <= 0) continue;
        wanted_rows = std::max(wanted_rows, row + row_span);
        wanted_columns = std::max(wanted_columns, column + column_span);
    }
    if (wanted_columns != columns || wanted_rows != rows) {
        std::vector<int> column_flags(std::max(wanted_columns, 1)), row_flags(std::max(wanted_rows, 1));
        container.GetResizeability(column_flags.data(), row_flags.data());
        container.SetLayout(wanted_columns, wanted_rows);
        container.SetResizeability(column_flags.data(), row_flags.data());
    }
    return KivDBLayoutGrid(wanted_rows, wanted_columns);
}

std::string GridText(const KivDBContainer& container, const KivDBLayoutGrid& grid) {
    int rows = grid.GetRowCount(), columns = grid.GetColumnCount();
    std::vector<int> column_flags(std::max(columns, 1)), row_flags(std::max(rows, 1));
    container.GetResizeability(column_flags.data(), row_flags.data());
    int width = static_cast<int>(std::to_string(std::max({container.GetChildInLayoutCount(), columns, rows, 1})).size()) + 1;
    auto cell = [&](const std::string& text, bool resizable) {
        std::string out(static_cast<std::size_t>(std::max(0, width + 1 - static_cast<int>(text.size()))), ' ');
        return out + text + (resizable ? "*" : " ");
    };
    std::string out = std::string(GetDLGString(container.GetKind()).CastToCharPtr()) + " " +
                      container.GetName().CastToCharPtr() + ": " + std::to_string(rows) + " rows, " +
                      std::to_string(columns) + " columns (* resizable, 0 empty)\n";
    out += cell("", false);
    for (int c = 0; c < columns; ++c) out += cell(std::to_string(c), column_flags[c] != 0);
    out += "\n";
    for (int r = 0; r < rows; ++r) {
        out += cell(std::to_string(r), row_flags[r] != 0);
        for (int c = 0; c < columns; ++c) out += cell(std::to_string(grid.GetValue(r, c)), false);
        out += "\n";
    }
    for (int i = 1; i <= container.GetChildInLayoutCount(); ++i) {
        KivDBDialog* child = container.GetChild(i);
        if (!child) continue;
        out += cell(std::to_string(i), false) + " " + GetDLGString(child->GetKind()).CastToCharPtr() + " " +
               child->GetName().CastToCharPtr() + "\n";
    }
    // No trailing blanks: cells are right-aligned, the marks column is not.
    std::string trimmed;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        std::size_t last = end;
        while (last > start && out[last - 1] == ' ') --last;
        trimmed.append(out, start, last - start).append("\n");
        start = end + 1;
    }
    return trimmed;
}

// The line of a node's block, from a second load with the source map: only
// the message of a failure needs it.
int BlockLine(const DescriptionSource& source, int mode, const std::string& name) {
    Loaded mapped = Load(source, mode, true);
    KivDBDialog* node = mapped.ok() ? FindNode(mapped.root.get(), name) : nullptr;
    const KivDBBlockSpan* block = node ? mapped.map->BlockOf(node) : nullptr;
    return block ? block->block.begin.line : 1;
}

int RunLayout(const LayoutOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    const int mode = options.common.Mode(0);
    // Only a rewrite needs the text and where its blocks lie; printing the
    // grid needs the tree alone, so a large description is held once.
    Loaded loaded;
    if (options.clean) {
        loaded = LoadMappedOrReport(source, mode);
    } else {
        loaded = LoadTree(source, mode);
        if (!loaded.ok()) PrintLoadError(source, loaded);
    }
    if (!loaded.ok()) return kFailure;
    const TreePtr& root = loaded.root;
    KivDBDialog* node = FindNode(root.get(), options.container);
    if (!node) {
        PrintMessage(Severity::kError, source.Shown(), "no node named " + options.container);
        return kFailure;
    }
    auto* container = dynamic_cast<KivDBContainer*>(node);
    const std::string& original = loaded.text;
    if (!container) {
        PrintMessage(Severity::kError, source.Shown() + ":" + std::to_string(BlockLine(source, mode, options.container)),
                     options.container + " is a " + GetDLGString(node->GetKind()).CastToCharPtr() + ", not a container");
        return kFailure;
    }
    KivDBLayoutGrid grid = GridFor(*container);
    grid.Fill(container);
    if (!options.clean) {
        std::string text = GridText(*container, grid);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kSuccess;
    }
    grid.Clean();
    container->SetLayoutFromGrid(&grid);
    KivDBResourceGenerator writer;
    const char* written = writer.GenerateSaveFormat(root.get());
    std::string canonical = written ? written : "";
    return WriteRewritten(source, *loaded.map, *root, original, canonical, options.in_place);
}

}  // namespace

Command AddLayoutCommand(CLI::App& tool) {
    auto options = std::make_shared<LayoutOptions>();
    CLI::App* app = tool.add_subcommand("layout", "Print a container's grid of cells; --clean compacts it");
    app->add_option("description", options->argument, "Description to read")->required()->type_name("NAME|FILE");
    app->add_option("container", options->container, "Name of the container node")->required()->type_name("CONTAINER");
    auto* clean = app->add_flag("--clean", options->clean,
                                "Clean the grid, hand it back to the container and write the description");
    app->add_flag("-i,--in-place", options->in_place, "With --clean: rewrite the file in place")->needs(clean);
    AddCommonOptions(*app, options->common, 0, "no effect: a description holds no texts");
    return {app, [options] { return RunLayout(*options); }};
}

}  // namespace kivdb_tool
