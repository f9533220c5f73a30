/*
 * Turns one sheet's drawn frames and their packed layout into a PNG atlas and a plist that says
 * where each frame lies in it. The picture is written first, then the text, which is built in
 * memory from the same layout. Frame entries, canvases and placements are matched by index alone,
 * so all three must keep the same order.
 */
#include "tools/assetgen/SheetWriter.h"

#include <fstream>
#include <sstream>

namespace {

// Works in one pass, so the ampersands it adds are not escaped again. Quotes stay as they are,
// since the results go only into element text, not attributes.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string SheetWriter::plistText(const SheetEntry& sheet, const SheetPacker::Result& layout) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Needs a placement for each frame; the empty result of a failed pack must not get here.
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const FrameEntry& f = sheet.frames[i];
        const SheetPacker::Placement& p = layout.places[i];
        // Frames are stored whole and upright, hence the zero offset and full-size source rect. A
        // 30x20 frame at 2,2 gives {{2,2},{30,20}}.
        o << "        <key>" << escapeXml(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << ',' << p.y << "},{" << f.w << ',' << f.h
          << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.w << ',' << f.h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.w << ',' << f.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>size</key>\n        <string>{" << layout.width << ',' << layout.height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << escapeXml(baseName(sheet.path)) << ".png</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool SheetWriter::write(const std::string& outDir, const SheetEntry& sheet,
                        const std::vector<std::unique_ptr<Canvas>>& frames, const SheetPacker::Result& layout,
                        std::string& error) {
    Canvas atlas(layout.width, layout.height);
    for (size_t i = 0; i < frames.size(); ++i) atlas.blit(*frames[i], layout.places[i].x, layout.places[i].y);
    std::string png = outDir + "/" + sheet.path + ".png";
    if (!atlas.savePng(png)) {
        error = "cannot write " + png;
        return false;
    }
    std::string plist = outDir + "/" + sheet.path + ".plist";
    std::ofstream out(plist, std::ios::binary | std::ios::trunc);
    out << plistText(sheet, layout);
    // Closing flushes the buffer, so a full disk may show only now. A failed open is caught by the
    // same check.
    out.close();
    if (!out) {
        error = "cannot write " + plist;
        return false;
    }
    return true;
}
