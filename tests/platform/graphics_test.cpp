/*
 * Checks drawing, PNG decoding and UTF-8 handling on small pictures built in memory. The drawing
 * tests draw onto a target made in the test and read single pixels back through PixelAt. The
 * rejection table takes a valid PNG apart with ChunksOf, alters a chunk or the chunk list, and
 * joins it again with Assemble, which computes new checksums so that the altered part is what the
 * decoder meets. Other cases change the finished bytes directly.
 */
#include "platform/graphics.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/font.h"
#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::PixelAt;
using testing::SolidPng;
using testing::WritePng;

class GraphicsTest : public testing::HeadlessTest {};

TEST_F(GraphicsTest, DrawsPicturesWithScaleTranslationAndColour) {
  auto red = Image::DecodePNG(SolidPng(4, 2, {255, 0, 0, 255}));
  ASSERT_TRUE(red.has_value());
  EXPECT_EQ((*red)->Width(), 4);
  EXPECT_EQ((*red)->Height(), 2);
  auto target = Image::Create(40, 40);
  ASSERT_TRUE(target.has_value());
  (*target)->Fill({0, 0, 255, 255});
  DrawOptions options;
  options.filter = Filter::Nearest;
  // The corner expected at (10, 5) shows that the offset is not scaled: if it were, the picture
  // would start at (20, 15).
  options.Scale(2, 3).Translate(10, 5);  // 8 x 6 at (10, 5)
  options.color.Scale(1, 1, 1, 0.5f);
  (*target)->DrawImage(**red, options);
  // Half-transparent red over blue: an even mix inside the 8 x 6 rectangle, blue outside it.
  const Color blue{0, 0, 255, 255};
  EXPECT_EQ(PixelAt(**target, 9, 5), blue);
  // Red is 255 * 0.5 = 127.5 and so is the blue that remains, so the tolerance of 1 accepts
  // rounding either way.
  EXPECT_NEAR(PixelAt(**target, 10, 5).r, 128, 1);
  EXPECT_NEAR(PixelAt(**target, 10, 5).b, 127, 1);
  // The last covered pixel is 10 + 8 - 1 = 17 across and 5 + 6 - 1 = 10 down; column 18 and row 11
  // must keep the background.
  EXPECT_NEAR(PixelAt(**target, 17, 10).r, 128, 1);
  EXPECT_EQ(PixelAt(**target, 18, 10), blue);
  EXPECT_EQ(PixelAt(**target, 17, 11), blue);
}

TEST_F(GraphicsTest, SubImagesDrawTheirOwnRectangle) {
  // Four pixels in one row: red, green, blue, white.
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto sheet = Image::FromRGBA(4, 1, pixels);
  ASSERT_TRUE(sheet.has_value());
  const ImagePtr third = (*sheet)->SubImage(2, 0, 1, 1);
  EXPECT_EQ(third->Width(), 1);
  // Only one column and one row are left from x = 3 of the 4 x 1 sheet, so the 5 x 5 request is
  // cut down to 1 x 1.
  const ImagePtr clipped = (*sheet)->SubImage(3, 0, 5, 5);
  EXPECT_EQ(clipped->Width(), 1);
  EXPECT_EQ(clipped->Height(), 1);
  auto target = Image::Create(4, 4);
  DrawOptions at;
  at.Translate(1, 1);
  (*target)->DrawImage(*third, at);
  EXPECT_EQ(PixelAt(**target, 1, 1), (Color{0, 0, 255, 255}));
  // If drawing ran on past the sub-image, the sheet's white fourth pixel would land here.
  EXPECT_EQ(PixelAt(**target, 2, 1).a, 0);
}

TEST_F(GraphicsTest, FillsRectanglesLinesAndCircles) {
  auto target = Image::Create(50, 50);
  ASSERT_TRUE(target.has_value());
  Image& image = **target;
  image.Fill({0, 0, 0, 255});
  // Covers x from 5 to 14 and y from 5 to 8, so (14, 8) is the last filled pixel and x = 15 is
  // already outside.
  image.FillRect(5, 5, 10, 4, {255, 255, 255, 255});
  EXPECT_EQ(PixelAt(image, 5, 5).r, 255);
  EXPECT_EQ(PixelAt(image, 14, 8).r, 255);
  EXPECT_EQ(PixelAt(image, 15, 8).r, 0);
  image.StrokeRect(20, 20, 10, 10, 2, {0, 255, 0, 255});
  // One pixel in from the left side, so it is green only if the border of 2 grows inwards from the
  // rectangle's edge.
  EXPECT_EQ(PixelAt(image, 21, 25).g, 255);
  EXPECT_EQ(PixelAt(image, 25, 25).g, 0);  // hollow
  image.DrawLine(0, 40, 49, 40, 3, {0, 0, 255, 255});
  EXPECT_EQ(PixelAt(image, 25, 40).b, 255);
  EXPECT_EQ(PixelAt(image, 25, 44).b, 0);
  image.FillCircle(40, 10, 5, {255, 0, 255, 255});
  EXPECT_EQ(PixelAt(image, 40, 10), (Color{255, 0, 255, 255}));
  // Six pixels right of and below the centre is a distance of about 8.5, beyond the radius of 5
  // even with a softened edge.
  EXPECT_EQ(PixelAt(image, 46, 16).r, 0);
}

TEST_F(GraphicsTest, DisposedPicturesDrawNothing) {
  auto red = Image::DecodePNG(SolidPng(2, 2, {255, 0, 0, 255}));
  auto target = Image::Create(4, 4);
  (*red)->Dispose();
  EXPECT_TRUE((*red)->IsDisposed());
  (*target)->DrawImage(**red, DrawOptions{});
  // The target was never filled, so it still has the zero alpha it was created with.
  EXPECT_EQ(PixelAt(**target, 0, 0).a, 0);
}

TEST_F(GraphicsTest, RejectsBrokenPictureData) {
  EXPECT_FALSE(Image::DecodePNG(testing::ToBytes("not a png")).has_value());
  EXPECT_FALSE(Image::Create(0, 10).has_value());
  // One byte short of the 4 that a 1 x 1 RGBA picture needs.
  const std::uint8_t short_data[3] = {};
  EXPECT_FALSE(Image::FromRGBA(1, 1, short_data).has_value());
}

// PNG files assembled chunk by chunk, so each fixture shows one fault.
struct PngChunk {
  std::string type;
  Bytes data;
  std::uint32_t length = 0;  // written length; the data's size unless a fixture lies
};

void AppendBigEndian32(Bytes& out, std::uint32_t value) {
  // Shifts of 24, 16, 8 and 0 put the highest byte first, as PNG stores its integers: 258 becomes
  // 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads four bytes without a bounds check, so at + 4 must not exceed the size; the loop in
// ChunksOf ensures this.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

PngChunk Chunk(std::string type, Bytes data) {
  // Read before data is moved from, since a moved-from vector no longer has a dependable size.
  const auto length = static_cast<std::uint32_t>(data.size());
  return {std::move(type), std::move(data), length};
}

// The chunks of a well-formed file.
std::vector<PngChunk> ChunksOf(const Bytes& png) {
  std::vector<PngChunk> chunks;
  // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 bytes is the
  // smallest one. The data length is taken from the file as it is, which is why the input has to
  // be well formed.
  for (std::size_t at = kSignature.size(); at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(png, at);
    const auto start = png.begin() + static_cast<std::ptrdiff_t>(at);
    chunks.push_back(
        Chunk(std::string(start + 4, start + 8), Bytes(start + 8, start + 8 + static_cast<std::ptrdiff_t>(length))));
    // Also steps over the checksum, which is not kept because Assemble computes it anew.
    at += 12 + length;
  }
  return chunks;
}

Bytes Assemble(const std::vector<PngChunk>& chunks) {
  Bytes out = kSignature;
  for (const PngChunk& chunk : chunks) {
    // Writes the stored length and not data.size(), so that a fixture can announce more bytes than
    // follow.
    AppendBigEndian32(out, chunk.length);
    // Kept as an offset because the inserts below may reallocate the vector and would invalidate
    // an iterator.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    // A PNG checksum covers the type and the data but not the length, so a chunk with a false
    // length still has a matching checksum.
    AppendBigEndian32(out, SDL_crc32(0, out.data() + typeAt, out.size() - typeAt));
  }
  return out;
}

// Expects IHDR as chunk 0. The list is taken by value, so the caller's chunks stay unchanged and
// can serve the next case.
std::vector<PngChunk> WithHeaderSize(std::vector<PngChunk> chunks, std::uint32_t width, std::uint32_t height) {
  Bytes header;
  AppendBigEndian32(header, width);
  AppendBigEndian32(header, height);
  // Width and height fill the first 8 bytes of the header data; the rest, such as bit depth and
  // colour type, is carried over.
  std::copy(chunks[0].data.begin() + 8, chunks[0].data.end(), std::back_inserter(header));
  chunks[0] = Chunk("IHDR", header);
  return chunks;
}

TEST(PngDecodeTest, AcceptsOnlyWellFormedPngFiles) {
  const Bytes valid = SolidPng(2, 2, {255, 0, 0, 255});
  const std::vector<PngChunk> chunks = ChunksOf(valid);
  ASSERT_EQ(chunks.front().type, "IHDR");
  ASSERT_EQ(chunks.back().type, "IEND");
  // Since taking the file apart and joining it again changes nothing, a refusal below comes from
  // the alteration and not from the builder.
  ASSERT_EQ(Assemble(chunks), valid) << "the fixture builder writes the same bytes and checksums";

  const auto without = [&](std::string_view type) {
    std::vector<PngChunk> out;
    for (const PngChunk& c : chunks) {
      if (c.type != type) out.push_back(c);
    }
    return out;
  };
  // Inserts a copy of extra in front of each chunk of the given type and leaves the shared list as
  // it is.
  const auto withBefore = [&](std::string_view beforeType, PngChunk extra) {
    std::vector<PngChunk> out;
    for (const PngChunk& c : chunks) {
      if (c.type == beforeType) out.push_back(extra);
      out.push_back(c);
    }
    return out;
  };
  // A tRNS chunk that claims far more bytes than the file has, as in a fuzzed file that used
  // to make the decoder spin.
  PngChunk longTransparency = Chunk("tRNS", Bytes(6, 0));
  // This is 2147483392 in decimal, the number the error text has to name, while only 6 data bytes
  // are written.
  longTransparency.length = 0x7FFFFF00;
  PngChunk hugeLength = Chunk("tEXt", Bytes(4, 'a'));
  // In 32 bits, 0xFFFFFFFF + 12 wraps round to 11, so a bounds test on such a sum would let this
  // length through.
  hugeLength.length = 0xFFFFFFFF;
  Bytes truncated = valid;
  // IEND takes 12 of the 20 bytes; the other 8 are IDAT's checksum and the last 4 bytes of its
  // data.
  truncated.resize(valid.size() - 20);  // inside the IDAT chunk, IEND gone
  Bytes badChecksum = valid;
  // IEND has no data and so is exactly 12 bytes long, which puts the end of the checksum just
  // before size - 12.
  badChecksum[valid.size() - 12 - 1] ^= 0xFF;  // the last byte of IDAT's checksum, before IEND
  Bytes trailing = valid;
  trailing.insert(trailing.end(), {'x', 'y', 'z'});
  // An XCF header announcing a huge canvas.
  const std::uint8_t kXcf[] = {'g', 'i', 'm', 'p',  ' ',  'x',  'c',  'f',  ' ',  'v',  '0',
                               '1', '1', 0,   0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF};
  // PNG chunk types consist of ASCII letters, which the byte 0x01 is not. The escape ends before
  // the t because t is no hexadecimal digit.
  Bytes badType = Assemble(withBefore("IDAT", Chunk("tE\x01t", Bytes(3, 'a'))));

  // The text "8193x2" ties the table to a kMaxPngSide of 8192: a new limit needs a new text there,
  // while the "largest side" case follows the constant.
  const struct {
    const char* name;
    Bytes bytes;
    const char* error;  // nullptr: decodes
  } cases[] = {
      {"tiny picture", valid, nullptr},
      {"bytes after IEND", trailing, nullptr},
      {"largest side", SolidPng(static_cast<int>(kMaxPngSide), 1, {0, 0, 255, 255}), nullptr},
      {"empty data", {}, "not a PNG file"},
      {"SVG text", testing::ToBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="99999"/>)"), "not a PNG file"},
      {"GIF", testing::ToBytes("GIF89a\x01"), "not a PNG file"},
      {"XCF", Bytes(std::begin(kXcf), std::end(kXcf)), "not a PNG file"},
      {"signature only", kSignature, "no IEND"},
      {"wider than allowed", Assemble(WithHeaderSize(chunks, kMaxPngSide + 1, 2)), "PNG too large: 8193x2"},
      {"taller than allowed", Assemble(WithHeaderSize(chunks, 2, 0x7FFFFFFF)), "PNG too large"},
      {"zero width", Assemble(WithHeaderSize(chunks, 0, 2)), "empty picture"},
      {"header not first", Assemble(withBefore("IHDR", Chunk("tEXt", testing::ToBytes("comment")))),
       "does not start with a header"},
      {"second header", Assemble(withBefore("IDAT", chunks.front())), "second header"},
      {"truncated chunk", truncated, "runs past the end of the file"},
      {"long tRNS length", Assemble(withBefore("IDAT", longTransparency)), "tRNS chunk of 2147483392 bytes runs past"},
      {"length with the top bit set", Assemble(withBefore("IDAT", hugeLength)), "runs past the end of the file"},
      {"invalid chunk type", badType, "invalid chunk type"},
      {"missing IEND", Assemble(without("IEND")), "no IEND"},
      {"no image data", Assemble(without("IDAT")), "no image data"},
      {"damaged checksum", badChecksum, "png: "},
  };
  for (const auto& c : cases) {
    const auto icon = IconPicture::DecodePNG(c.bytes);
    if (c.error == nullptr) {
      ASSERT_TRUE(icon.has_value()) << c.name << ": " << icon.error().message;
      EXPECT_GT(icon->Width(), 0) << c.name;
    } else {
      ASSERT_FALSE(icon.has_value()) << c.name;
      // Looks for the text anywhere in the message, so a case gives just the telling part; the
      // damaged checksum is held to the "png: " prefix alone.
      EXPECT_NE(icon.error().message.find(c.error), std::string::npos) << c.name << ": " << icon.error().message;
    }
  }
}

// The layouts the content uses (RGBA, and colour maps with and without transparent entries),
// and grey: each pixel comes out as it was written, and a picture that cannot be transparent or
// happens to have no transparent pixel draws as opaque.
TEST_F(GraphicsTest, DecodesEveryPngLayoutToStraightAlpha) {
  // Three entries of four bytes: 0 is transparent, 1 is red, 2 is (10, 200, 30). The indices {1,
  // 0, 2} below therefore give red, transparent, green.
  const std::vector<std::uint8_t> rgbaMap = {0, 0, 0, 0, 255, 0, 0, 255, 10, 200, 30, 255};
  // Three bytes an entry and no alpha, so the indices {2, 1, 0} give green, red, black, all
  // opaque.
  const std::vector<std::uint8_t> rgbMap = {0, 0, 0, 255, 0, 0, 10, 200, 30};
  struct Case {
    const char* name;
    Bytes png;
    std::vector<Color> expected;  // x = 0, 1, 2 of a 3 x 1 picture
    bool opaque;
  } cases[] = {
      {"RGBA",
       WritePng(3, 1, PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 0, 0, 0, 10, 200, 30, 255}),
       {{255, 0, 0, 255}, {0, 0, 0, 0}, {10, 200, 30, 255}},
       false},
      {"RGBA, all opaque",
       WritePng(3, 1, PNG_FORMAT_RGBA, {255, 0, 0, 255, 1, 2, 3, 255, 10, 200, 30, 255}),
       {{255, 0, 0, 255}, {1, 2, 3, 255}, {10, 200, 30, 255}},
       true},
      {"colour map with a transparent entry",
       WritePng(3, 1, PNG_FORMAT_RGBA_COLORMAP, {1, 0, 2}, rgbaMap),
       {{255, 0, 0, 255}, {0, 0, 0, 0}, {10, 200, 30, 255}},
       false},
      {"colour map, opaque",
       WritePng(3, 1, PNG_FORMAT_RGB_COLORMAP, {2, 1, 0}, rgbMap),
       {{10, 200, 30, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}},
       true},
      {"grey",
       WritePng(3, 1, PNG_FORMAT_GRAY, {0, 128, 255}),
       {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}},
       true},
  };
  for (const Case& c : cases) {
    auto picture = Image::DecodePNG(c.png);
    ASSERT_TRUE(picture.has_value()) << c.name << ": " << picture.error().message;
    EXPECT_EQ((*picture)->IsOpaque(), c.opaque) << c.name;
    for (int x = 0; x < 3; ++x) {
      const Color got = PixelAt(**picture, x, 0);
      const Color& want = c.expected[static_cast<std::size_t>(x)];
      // The colour of a fully transparent pixel cannot be seen, so only its alpha is compared.
      if (want.a == 0) {
        EXPECT_EQ(got.a, 0) << c.name << " at " << x;
      } else {
        EXPECT_EQ(got, want) << c.name << " at " << x;
      }
    }
  }
}

TEST_F(GraphicsTest, PicturesAndIconsShareThePngChecks) {
  const Bytes valid = SolidPng(3, 2, {0, 255, 0, 255});
  const Bytes svg = testing::ToBytes(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
  const auto picture = Image::DecodePNG(valid);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ((*picture)->Width(), 3);
  // The last pixel of the 3 x 2 picture, which would be wrong if rows or columns were mixed up.
  EXPECT_EQ(PixelAt(**picture, 2, 1), (Color{0, 255, 0, 255}));
  const auto icon = IconPicture::DecodePNG(valid);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->Width(), 3);
  const auto badPicture = Image::DecodePNG(svg);
  ASSERT_FALSE(badPicture.has_value());
  // Compared in full, here and for the icon, so a change to the wording in one decoder alone would
  // fail.
  EXPECT_EQ(badPicture.error().message, "png: not a PNG file");
  const auto badIcon = IconPicture::DecodePNG(svg);
  ASSERT_FALSE(badIcon.has_value());
  EXPECT_EQ(badIcon.error().message, "png: not a PNG file");
}

TEST(Utf8Test, DecodesAndCountsCodePoints) {
  // The characters take 1, 3, 3 and 4 bytes, so a count of bytes would give 11.
  EXPECT_EQ(CountCodePoints("aあ漢😀"), 4u);
  std::size_t i = 0;
  const std::string broken = "\xE3\x81";  // truncated sequence
  EXPECT_EQ(DecodeUtf8(broken, i), U'\uFFFD');
  // The byte E3 announces three bytes and only two exist. The index moves on by one byte, not by
  // the announced length, so a decoding loop makes progress and stays inside the string.
  EXPECT_EQ(i, 1u);
  std::string out;
  AppendUtf8(out, U'繁');
  EXPECT_EQ(out, "繁");
}

}  // namespace
}  // namespace velmora::platform
