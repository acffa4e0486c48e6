/*
 * Turns a sheet's pictures into PNG atlases with XML descriptions, or into loose PNG files, for
 * each scale. boxesOf sizes the pictures, the packer places them, and each resulting page becomes
 * an AtlasFile. Pages of all scales are gathered before writeAtlases paints and describes them in
 * parallel. Box::index ties a placed box back to its picture from start to end.
 */
#include "Atlas.h"

#include <algorithm>

#include "Packer.h"

namespace bake {
namespace {

/// Pixels of repeated edge round each picture, so that smoothing never samples a neighbour.
constexpr int BORDER = 2;

struct AtlasFile {
    Page page;
    int scale = 1;
    fs::path image;
};

std::vector<Box> boxesOf(const Sheet& sheet, int scale) {
    std::vector<Box> boxes;
    for (const auto& picture : sheet.pictures()) {
        // Dividing the limit rounds down, so a picture that passes here still fits MAX_PAGE_SIDE
        // after the multiplication below.
        if (std::max(picture.width, picture.height) > MAX_PAGE_SIDE / scale) {
            fail(sheet.path(), "picture \"{}\" is more than {} units a side", picture.name, MAX_PAGE_SIDE / scale);
        }
        // The index is the position in sheet.pictures(), so a box finds its picture whatever order
        // the packer leaves the boxes in.
        boxes.push_back({.index = boxes.size(), .width = picture.width * scale, .height = picture.height * scale});
    }
    return boxes;
}

std::string describe(const Sheet& sheet, const AtlasFile& file) {
    pugi::xml_document document;
    auto atlas = document.append_child("TextureAtlas");
    atlas.append_attribute("imagePath") = file.image.filename().c_str();
    for (const Box& box : file.page.boxes) {
        auto entry = atlas.append_child("SubTexture");
        entry.append_attribute("name") = sheet.pictures()[box.index].name.c_str();
        entry.append_attribute("x") = box.x;
        entry.append_attribute("y") = box.y;
        entry.append_attribute("width") = box.width;
        entry.append_attribute("height") = box.height;
    }
    return xmlText(document);
}

Bitmap paint(const Sheet& sheet, const AtlasFile& file) {
    Bitmap image(file.page.width, file.page.height);
    std::mutex mutex;
    inParallel(file.page.boxes.size(), [&](size_t i) {
        const Box& box = file.page.boxes[i];
        const Bitmap picture = sheet.render(sheet.pictures()[box.index], file.scale);
        // Rendering, the slow part, runs outside the lock; only pasting into the shared image is
        // done one picture at a time.
        const std::scoped_lock lock(mutex);
        // This must be the border that the packer was given, or the repeated edges would run over
        // neighbouring pictures.
        image.paste(picture, box.x, box.y, BORDER);
    });
    return image;
}

void writeAtlases(const Sheet& sheet, const std::vector<AtlasFile>& files, Output& output) {
    inParallel(files.size(), [&](size_t i) {
        output.write(files[i].image, paint(sheet, files[i]).png());
        output.write(fs::path(files[i].image).replace_extension(".xml"), describe(sheet, files[i]));
    });
}

void writeLoosePictures(const Sheet& sheet, Output& output) {
    for (const int scale : SCALES) {
        inParallel(sheet.pictures().size(), [&](size_t i) {
            const auto& picture = sheet.pictures()[i];
            output.write(folderAtScale(sheet.folder(), scale) / (picture.name + ".png"),
                         sheet.render(picture, scale).png());
        });
    }
}

}  // namespace

void bakeSheet(const Sheet& sheet, Output& output) {
    output.dependOn(sheet.lenders());
    if (sheet.folder().find("{scale}") == std::string::npos) {
        // The doubled braces are fmt's escape and print as {scale}.
        fail(sheet.path(), "the root needs a data-folder with {{scale}} in it");
    }
    if (sheet.isLoose()) {
        writeLoosePictures(sheet, output);
        return;
    }
    std::vector<AtlasFile> files;
    for (const int scale : SCALES) {
        for (int number = 1; const Page& page : packPages(boxesOf(sheet, scale), BORDER)) {
            // The first page carries no number: a sheet ui.svg that needs two pages gives ui.png
            // and ui-2.png.
            const std::string suffix = number > 1 ? fmt::format("-{}.png", number) : ".png";
            const fs::path image = folderAtScale(sheet.folder(), scale) / (sheet.path().stem().string() + suffix);
            files.push_back({page, scale, image});
            ++number;
        }
    }
    writeAtlases(sheet, files, output);
}

void bakeEpisodeSheet(const Sheet& sheet, Output& output) {
    output.dependOn(sheet.lenders());
    std::vector<AtlasFile> files;
    for (const int scale : SCALES) {
        const std::vector<Box> boxes = boxesOf(sheet, scale);
        const auto page = tightestPage(boxes, BORDER);
        if (!page) {
            // The largest picture is the one with the greatest area at this scale.
            fail(sheet.path(), "the pictures do not fit on the episode's one page; the largest is \"{}\"",
                 sheet.pictures()[std::ranges::max(boxes, {}, &Box::area).index].name);
        }
        // writeAtlases puts PNG bytes into this file whatever its extension, and swaps the
        // extension for .xml to name the description.
        files.push_back({*page, scale, folderAtScale("x{scale}", scale) / "assets.atf"});
    }
    writeAtlases(sheet, files, output);
}

}  // namespace bake
