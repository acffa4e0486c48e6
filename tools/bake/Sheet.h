#pragma once

#include <map>
#include <set>
#include <vector>

#include "Bitmap.h"
#include "ClipArt.h"

namespace bake {

/// An SVG file whose child `<svg>` elements are pictures. Each is cut out as a document of its own, with only the
/// shapes that it refers to, so that pictures render quickly and side by side.
class Sheet {
public:
    struct Picture {
        std::string name;
        int width = 0;  ///< In logical units, like `height`.
        int height = 0;
        std::string document;
    };

    /// `borrowers` are the sheets that wait for pictures of this one, which it may not borrow from in turn.
    Sheet(fs::path path, ClipArt& clipArt, std::set<fs::path> borrowers = {});

    const fs::path& path() const { return _path; }
    const std::vector<Picture>& pictures() const { return _pictures; }

    /// The other sheets that its pictures borrow from, directly or not.
    const std::set<fs::path>& lenders() const { return _lenders; }

    /// Fails when there is none of that name.
    const Picture& picture(std::string_view name) const;

    /// Where the sheet's textures go under `assets/`, with "{scale}" for the content scale.
    std::string folder() const { return root().attribute("data-folder").value(); }

    /// Whether each picture is a file of its own and not part of an atlas.
    bool isLoose() const { return root().attribute("data-loose").as_bool(); }

    /// May be called from any thread.
    Bitmap render(const Picture& picture, double scale) const;

private:
    pugi::xml_node root() const { return _document.document_element(); }
    void inlineIcon(pugi::xml_node use, ClipArt& clipArt);
    void embedBorrowedPictures(ClipArt& clipArt, std::set<fs::path> borrowers);
    Picture cutOut(pugi::xml_node element) const;

    fs::path _path;
    pugi::xml_document _document;
    std::map<std::string, pugi::xml_node> _elementsById;
    std::vector<Picture> _pictures;
    std::set<fs::path> _lenders;
};

}  // namespace bake
