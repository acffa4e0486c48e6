/*
 * Turns a sheet of drawings into standalone SVG documents, one for each top-level `svg` element,
 * and renders them. Clip art and pictures from other sheets are first put into the sheet's own
 * tree. Elements are then indexed by id, and each picture is cut out with the styles and shared
 * shapes that it needs. The index must follow the insertions, so that ids brought in by an icon
 * can be found too.
 */
#include "Sheet.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

constexpr const char* INK = "#2a1a12";

/// Visits `node` and everything inside it, in document order.
void visit(pugi::xml_node node, const std::function<void(pugi::xml_node)>& visitor) {
    visitor(node);
    for (const auto child : node.children()) {
        visit(child, visitor);
    }
}

void addUrlReferences(std::string_view text, std::vector<std::string>& ids) {
    for (size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 1)) {
        // The address may be quoted or not: `url(#sky)` and `url("#sky")` both give `sky`. An
        // address that does not start with `#` is passed over.
        const size_t mark = text.find_first_not_of("\"' ", at + 4);
        if (mark != std::string_view::npos && text[mark] == '#') {
            ids.emplace_back(text.substr(mark + 1, text.find_first_of("\"' )", mark) - mark - 1));
        }
    }
}

/// The ids that `node` itself, not its children, refers to.
void addReferences(pugi::xml_node node, std::vector<std::string>& ids) {
    // For a text node this is its text, so references within a style sheet are found as well.
    addUrlReferences(node.value(), ids);
    for (const auto attribute : node.attributes()) {
        const std::string_view value = attribute.value();
        // This takes in both `href` and `xlink:href`.
        if (std::string_view(attribute.name()).ends_with("href") && value.starts_with('#')) {
            ids.emplace_back(value.substr(1));
        }
        addUrlReferences(value, ids);
    }
}

void removeAttributes(pugi::xml_node node, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        node.remove_attribute(name);
    }
}

/// The icon is drawn twice: below, with every shape stroked, which leaves only a line round the whole of it.
std::string iconMarkup(const ClipArt::Icon& icon, pugi::xml_node use) {
    const double width = use.attribute("width").as_double(use.attribute("height").as_double(icon.width));
    const double height = use.attribute("height").as_double(width * icon.height / icon.width);
    // The icon keeps its proportions and is centred in its box. One of 200x100 in a box of 100x100
    // gets the scale 0.5 and moves down by (100 - 50) / 2 = 25.
    const double scale = std::min(width / icon.width, height / icon.height);
    std::string outline;
    // Half of a stroke lies inside the shape, where the icon covers it, so the width is doubled.
    // It is divided by the scale because the group is scaled. A thickness of 3 at scale 0.5 gives
    // 12, which is drawn 6 wide and shows 3.
    if (const double thickness = use.attribute("data-outline").as_double(); thickness > 0) {
        outline =
            fmt::format(R"(<g stroke="{}" stroke-width="{}" stroke-linejoin="round" stroke-linecap="round">{}</g>)",
                        use.attribute("data-outline-color").as_string(INK), 2 * thickness / scale, icon.body);
    }
    return fmt::format(R"svg(<g transform="translate({} {}) scale({})" stroke="none" stroke-width="1">{}{}</g>)svg",
                       use.attribute("x").as_double() + (width - icon.width * scale) / 2,
                       use.attribute("y").as_double() + (height - icon.height * scale) / 2, scale, outline, icon.body);
}

/// librsvg paints an embedded document at its stated size and then scales the pixels, so this states the size that
/// the picture has at the largest content scale.
std::string dataAddress(const Sheet::Picture& picture, double shownWidth) {
    const double width = std::ceil(2 * shownWidth);
    std::string document = picture.document;
    // The root tag has no width or height yet, since `cutOut` leaves them off. A picture of 100x60
    // shown 50 wide is stated as 100x60.
    document.insert(document.find("<svg") + 4, fmt::format(R"( width="{}" height="{}")", width,
                                                           std::round(width * picture.height / picture.width)));
    const g_autofree gchar* code = g_base64_encode(reinterpret_cast<const guchar*>(document.data()), document.size());
    return fmt::format("data:image/svg+xml;base64,{}", code);
}

}  // namespace

Sheet::Sheet(fs::path path, ClipArt& clipArt, std::set<fs::path> borrowers)
    : _path(std::move(path)), _document(readXml(_path)) {
    if (std::string_view(root().name()) != "svg") {
        fail(_path, "is not an SVG file");
    }
    for (const auto& use : root().select_nodes(".//*[@data-icon]")) {
        inlineIcon(use.node(), clipArt);
    }
    embedBorrowedPictures(clipArt, std::move(borrowers));
    // Shared shapes come first: one may have the name of the picture that shows it.
    for (const char* query : {"*[not(self::svg)]/descendant-or-self::*[@id]", "svg[@id]", "svg//*[@id]"}) {
        for (const auto& found : root().select_nodes(query)) {
            // `emplace` keeps the first element under an id, which is what makes the order of the
            // queries matter.
            _elementsById.emplace(found.node().attribute("id").value(), found.node());
        }
    }
    // A picture's place on the sheet is for the artist's eye only.
    for (const auto element : root().children("svg")) {
        removeAttributes(element, {"x", "y"});
    }
    std::set<std::string> names;
    for (const auto element : root().children("svg")) {
        _pictures.push_back(cutOut(element));
        if (!names.insert(_pictures.back().name).second) {
            fail(_path, "two pictures are named \"{}\"", _pictures.back().name);
        }
    }
    if (_pictures.empty()) {
        fail(_path, "holds no picture");
    }
}

const Sheet::Picture& Sheet::picture(std::string_view name) const {
    const auto found = std::ranges::find(_pictures, name, &Picture::name);
    if (found == _pictures.end()) {
        fail(_path, "no picture is named \"{}\"", name);
    }
    return *found;
}

void Sheet::inlineIcon(pugi::xml_node use, ClipArt& clipArt) {
    const std::string name = use.attribute("data-icon").value();
    const auto icon = clipArt.find(name);
    if (!icon) {
        fail(_path, "unknown clip art \"{}\"", name);
    }
    // The markup takes its place and size from the attributes, so it has to be made before they
    // are removed. The other attributes stay on the group and apply to the icon within it.
    const std::string markup = iconMarkup(*icon, use);
    use.set_name("g");
    removeAttributes(use, {"x", "y", "width", "height"});
    use.append_buffer(markup.data(), markup.size());
}

void Sheet::embedBorrowedPictures(ClipArt& clipArt, std::set<fs::path> borrowers) {
    // Each sheet gets its own copy of the set, which holds just the chain that led to it. Two
    // sheets may therefore borrow from the same third one, but a chain that returns to a sheet
    // fails instead of loading without end. The canonical path makes different spellings of one
    // file equal.
    if (!borrowers.insert(fs::weakly_canonical(_path)).second) {
        fail(_path, "borrows a picture from itself, directly or through other sheets");
    }
    std::map<fs::path, Sheet> sheets;
    for (const auto& found : root().select_nodes(".//image[contains(@href, '.svg#')]")) {
        auto image = found.node();
        const std::string address = image.attribute("href").value();
        const size_t mark = address.find('#');
        const fs::path path = _path.parent_path() / address.substr(0, mark);
        // A lender is read once, however many of its pictures are borrowed under the same path.
        const Sheet& lender = sheets.try_emplace(path, path, clipArt, borrowers).first->second;
        _lenders.insert(path);
        // Lenders of the lender count too, since a change in them also changes what is borrowed
        // here.
        _lenders.insert(lender.lenders().begin(), lender.lenders().end());

        const Picture& borrowed = lender.picture(address.substr(mark + 1));
        const double width = image.attribute("width").as_double(borrowed.width);
        removeAttributes(image, {"width", "height"});
        image.append_attribute("width") = width;
        // A height stated on the image is replaced by the one that keeps the proportions. A
        // picture of 200x100 shown 50 wide becomes 25 high.
        image.append_attribute("height") = width * borrowed.height / borrowed.width;
        image.attribute("href") = dataAddress(borrowed, width).c_str();
    }
}

Sheet::Picture Sheet::cutOut(pugi::xml_node element) const {
    Picture picture{.name = element.attribute("id").value(),
                    .width = int(std::ceil(element.attribute("width").as_double())),
                    .height = int(std::ceil(element.attribute("height").as_double()))};
    if (picture.name.empty() || picture.width <= 0 || picture.height <= 0) {
        fail(_path, "picture \"{}\" needs an id, a width and a height", picture.name);
    }

    pugi::xml_document document;
    auto svg = document.append_child("svg");
    // The root's attributes go along because the picture may rely on them, as it does on namespace
    // declarations. The sheet's own id and size do not fit the picture and are taken off.
    for (const auto attribute : root().attributes()) {
        svg.append_copy(attribute);
    }
    removeAttributes(svg, {"id", "width", "height", "viewBox"});
    svg.append_attribute("viewBox") = fmt::format("0 0 {} {}", picture.width, picture.height).c_str();
    // Without its id, the picture does not count as present under that name. A shared shape of the
    // same name can then still be brought in.
    svg.append_copy(element).remove_attribute("id");
    auto defs = svg.append_child("defs");
    for (const auto& style : root().select_nodes("style | defs/style")) {
        defs.append_copy(style.node());
    }

    std::set<std::string> present;
    std::vector<std::string> wanted;
    const auto takeStock = [&](pugi::xml_node node) {
        present.insert(node.attribute("id").value());
        addReferences(node, wanted);
    };
    visit(svg, takeStock);
    // Each missing shape is copied into `defs` and searched for references of its own. If a
    // gradient refers to a second one, both end up in the document. Ids already present are
    // skipped, so shapes that refer to each other do not keep this going.
    while (!wanted.empty()) {
        const std::string id = std::move(wanted.back());
        wanted.pop_back();
        if (present.contains(id)) {
            continue;
        }
        if (!_elementsById.contains(id)) {
            fail(_path, "picture \"{}\" refers to \"#{}\", which is not there", picture.name, id);
        }
        visit(defs.append_copy(_elementsById.at(id)), takeStock);
    }
    // The raw format adds no indentation, which could show up as spaces in text.
    picture.document = xmlText(document, pugi::format_raw);
    return picture;
}

Bitmap Sheet::render(const Picture& picture, double scale) const {
    // The bitmap is rounded up to whole pixels while the viewport keeps the exact size. A picture
    // 33 wide at scale 1.5 is drawn 49.5 wide on 50 pixels.
    Bitmap bitmap(int(std::ceil(picture.width * scale)), int(std::ceil(picture.height * scale)));
    const RsvgRectangle viewport{.width = picture.width * scale, .height = picture.height * scale};
    g_autoptr(GError) error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(picture.document.data()), picture.document.size(),
                                  &error),
        g_object_unref);
    if (!svg || !rsvg_handle_render_document(svg.get(), bitmap.canvas().get(), &viewport, &error)) {
        fail(_path, "picture \"{}\": {}", picture.name, error ? g_strchomp(error->message) : "cannot be drawn");
    }
    return bitmap;
}

}  // namespace bake
