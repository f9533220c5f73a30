/*
 * Checks that PlistReader turns XML property lists into nested PlistValue trees, and that bad
 * input gives a null value instead of a partial tree. The first two tests parse texts from memory,
 * wrapped in the standard header by a helper. The last one goes through FileUtils, so the search
 * paths and the handling of missing files take part as well.
 */
#include "tests/support/TempFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

#include <gtest/gtest.h>

using engine::FileUtils;
using engine::PlistArray;
using engine::PlistDict;
using engine::PlistReader;
using engine::PlistValue;

namespace {

// Callers pass a temporary text and use the result after it is gone, so the returned value must
// not point into the text.
PlistValue parse(const std::string& text) { return PlistReader::parse(text.data(), text.size()); }

// Wraps a body in the XML declaration, DOCTYPE and plist root, so that in most cases the body
// alone decides the outcome.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(Plist, ReadsNestedSheetStructure) {
    const PlistValue value = parse(plist(R"(
<dict>
    <key>frames</key>
    <dict>
        <key>bird_1_fly_01.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,40}}</string>
            <key>rotated</key><true/>
            <key>trimmed</key><false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>scale</key><real>0.5</real>
        <key>big</key><integer>-9007199254740993</integer>
        <key>textureFileName</key><string>comm_res/birds.png</string>
    </dict>
    <key>list</key>
    <array>
        <string>a &amp; b &lt;c&gt;</string>
        <string> </string>
        <string/>
        <string><![CDATA[raw <text>]]></string>
        <array><integer>1</integer><real>1e3</real></array>
        <dict/>
    </array>
    <key>汉字 key</key><string>鸟</string>
</dict>)"));
    const PlistDict* root = value.asDict();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->size(), 4u);

    const PlistDict* frame = root->at("frames").asDict()->at("bird_1_fly_01.png").asDict();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(*frame->at("frame").asString(), "{{2,4},{60,40}}");
    // std::get throws when the variant holds another type, so these lines check the type as well
    // as the value.
    EXPECT_EQ(std::get<bool>(frame->at("rotated").value), true);
    EXPECT_EQ(std::get<bool>(frame->at("trimmed").value), false);

    const PlistDict& metadata = *root->at("metadata").asDict();
    EXPECT_EQ(std::get<int64_t>(metadata.at("format").value), 2);
    EXPECT_DOUBLE_EQ(std::get<double>(metadata.at("scale").value), 0.5);
    // The magnitude is 2^53 + 1, which a double cannot hold. An exact match shows that the integer
    // was not read by way of a double.
    EXPECT_EQ(std::get<int64_t>(metadata.at("big").value), -9007199254740993LL);
    EXPECT_EQ(*metadata.at("textureFileName").asString(), "comm_res/birds.png");

    const PlistArray& list = *root->at("list").asArray();
    // The count includes the blank string, the self-closed string and the empty dict, none of
    // which may be dropped.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(*list[0].asString(), "a & b <c>");
    // A string of white space alone keeps its space, although the white space between elements is
    // ignored.
    EXPECT_EQ(*list[1].asString(), " ");
    EXPECT_EQ(*list[2].asString(), "");
    EXPECT_EQ(*list[3].asString(), "raw <text>");
    const PlistArray& inner = *list[4].asArray();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(std::get<int64_t>(inner[0].value), 1);
    EXPECT_DOUBLE_EQ(std::get<double>(inner[1].value), 1000.0);
    EXPECT_TRUE(list[5].asDict()->empty());
    EXPECT_EQ(*root->at("汉字 key").asString(), "鸟");
}

TEST(Plist, MalformedInputGivesNull) {
    // 300 arrays, all properly closed, so the nesting depth is the only thing wrong with this
    // text.
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<array>";
    for (int i = 0; i < 300; ++i) nested += "</array>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not xml", "\x01\x02\xff junk"},
        {"truncated", plist("<dict><key>a</key><string>b</string>").substr(0, 120)},
        {"wrong root", "<dict><key>a</key><string>b</string></dict>"},
        {"empty plist", plist("")},
        {"two values", plist("<string>a</string><string>b</string>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"text in dict", plist("<dict>stray<key>a</key><true/></dict>")},
        {"unknown element", plist("<dict><key>a</key><number>1</number></dict>")},
        {"bad integer", plist("<integer>12x</integer>")},
        {"real as integer", plist("<integer>1.5</integer>")},
        {"empty integer", plist("<integer/>")},
        {"integer overflow", plist("<integer>99999999999999999999</integer>")},
        {"bad real", plist("<real>fast</real>")},
        {"element in string", plist("<string>a<b/></string>")},
        {"text in true", plist("<true>yes</true>")},
        {"too deep", plist(nested)},
    };
    // Some cases need a closer look. The truncated one is cut at 120 characters, which falls
    // inside the DOCTYPE and so before the dict begins. The overflowing integer has 20 digits,
    // while the largest int64_t, 9223372036854775807, has 19. The wrong root case holds a correct
    // dict and lacks just the plist element around it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(parse(c.text).isNull());
    }
}

TEST(Plist, FilesThroughSearchPathsAndMissingFiles) {
    TempFolder temp;
    temp.write("strings.plist", plist("<dict><key>title</key><string>Hunt</string></dict>"));
    temp.write("list.plist", plist("<array><string>x</string></array>"));
    FileUtils files;
    // The bare names below are found through this path.
    files.setSearchPaths({temp.path()});
    EXPECT_EQ(*files.getDictFromPlistFile("strings.plist").at("title").asString(), "Hunt");
    EXPECT_NE(files.getValueFromPlistFile("list.plist").asArray(), nullptr);
    // A root that is an array gives an empty dict, the same answer as for a missing file. Callers
    // who must tell the two apart need getValueFromPlistFile.
    EXPECT_TRUE(files.getDictFromPlistFile("list.plist").empty());
    EXPECT_TRUE(files.getValueFromPlistFile("missing.plist").isNull());
    EXPECT_TRUE(files.getDictFromPlistFile("missing.plist").empty());
}

}  // namespace
