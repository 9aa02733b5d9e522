// Metafiles of a drawing pass: `file` must know them, and a player's walk
// through the records (sizes, object table, end record) must reach what was
// drawn where it was drawn.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/vlkImageExport.h"
#include "plot/vlkMetafileCanvas.h"
#include "plot/vlkQPainterCanvas.h"
#include "tests/core/ScratchFolder.h"
#include "tests/plot/qt/CommandOutput.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

// Little-endian reads through at(), so a read past the end throws instead of touching memory
// outside the string.
std::uint32_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes.at(at)) | static_cast<unsigned char>(bytes.at(at + 1)) << 8;
}
std::uint32_t U32(const std::string& bytes, std::size_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }
// I16 and I32 reinterpret the same bits as signed, for coordinates.
int I16(const std::string& bytes, std::size_t at) { return static_cast<std::int16_t>(U16(bytes, at)); }
int I32(const std::string& bytes, std::size_t at) { return static_cast<std::int32_t>(U32(bytes, at)); }

// What a player met on its way through the records.
struct Played {
  std::vector<TPoint> lineEnds;
  std::vector<std::string> texts;  // ASCII characters; others as '?'
  std::vector<std::uint32_t> penColors;
  std::vector<std::string> faces;
  int records = 0;
};

// The object table as a player keeps it: creation takes the lowest free slot
// (WMF) or the slot named (EMF); selecting or deleting an empty slot is a fault.
class ObjectTable {
 public:
  // The slot count is taken from the file's header.
  explicit ObjectTable(int size) : live_(static_cast<std::size_t>(size), false) {}
  int CreateLowest() {
    for (std::size_t i = 0; i < live_.size(); ++i)
      if (!live_[i]) return live_[i] = true, static_cast<int>(i);
    ADD_FAILURE() << "object table of " << live_.size() << " slots is full";
    return -1;
  }
  void Create(std::uint32_t slot) {
    ASSERT_LT(slot, live_.size());
    EXPECT_FALSE(live_[slot]) << "slot " << slot << " created twice";
    live_[slot] = true;
  }
  void Use(std::uint32_t slot) const {
    ASSERT_LT(slot, live_.size());
    EXPECT_TRUE(live_[slot]) << "slot " << slot << " used while empty";
  }
  void Delete(std::uint32_t slot) {
    Use(slot);
    live_[slot] = false;
  }

 private:
  std::vector<bool> live_;
};

// Checks the placeable header: its key, the width and height at bytes 10 and 12, and a checksum
// that XORs the first ten 16-bit words. The standard header follows at byte 22: 9 words long, the
// file size in words, the object count and the largest record. Each record is then walked by its
// size in words. Pens, brushes and fonts take the lowest free slot, and select and delete must
// name a live one.
Played PlayWmf(const std::string& bytes, int width, int height) {
  Played played;
  EXPECT_EQ(U32(bytes, 0), 0x9AC6CDD7u);
  EXPECT_EQ(I16(bytes, 10), width);
  EXPECT_EQ(I16(bytes, 12), height);
  std::uint32_t checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2) checksum ^= U16(bytes, at);
  EXPECT_EQ(U16(bytes, 20), checksum);
  const std::size_t header = 22;
  EXPECT_EQ(U16(bytes, header + 2), 9u);
  EXPECT_EQ(U32(bytes, header + 6) * 2, bytes.size() - header);
  ObjectTable objects(static_cast<int>(U16(bytes, header + 10)));
  const std::uint32_t maxRecord = U32(bytes, header + 12);
  std::size_t at = header + 18;
  while (at < bytes.size()) {
    const std::uint32_t words = U32(bytes, at);
    const std::uint32_t function = U16(bytes, at + 4);
    EXPECT_GE(words, 3u);
    EXPECT_LE(words, maxRecord);
    if (words < 3 || at + 2 * words > bytes.size()) {
      ADD_FAILURE() << "record at " << at << " runs past the end";
      break;
    }
    ++played.records;
    const std::size_t p = at + 6;
    switch (function) {
      case 0x02FA:
        objects.CreateLowest();
        played.penColors.push_back(U32(bytes, p + 6));
        break;
      case 0x02FC:
        objects.CreateLowest();
        break;
      case 0x02FB:
        objects.CreateLowest();
        played.faces.push_back(bytes.substr(p + 18, bytes.find('\0', p + 18) - (p + 18)));
        break;
      case 0x012D:
        objects.Use(U16(bytes, p));
        break;
      case 0x01F0:
        objects.Delete(U16(bytes, p));
        break;
      case 0x0213:
        // Line-to stores y before x, hence the swapped order.
        played.lineEnds.push_back({I16(bytes, p + 2), I16(bytes, p)});
        break;
      case 0x0521:
        played.texts.push_back(bytes.substr(p + 2, U16(bytes, p)));
        break;
    }
    at += 2 * words;
    // Function 0 ends the file, and nothing may follow it.
    if (function == 0) {
      EXPECT_EQ(at, bytes.size()) << "bytes after the end record";
      return played;
    }
  }
  ADD_FAILURE() << "no end record";
  return played;
}

// Checks the header record: type 1, the " EMF" signature at byte 40, the byte count, and bounds at
// bytes 16 and 20 that are inclusive (width - 1, height - 1). Records are walked by their byte
// sizes, which must be multiples of 4. Created objects name their slot, and the end record (type
// 14) must close a walk whose record count matches the header.
Played PlayEmf(const std::string& bytes, int width, int height) {
  Played played;
  EXPECT_EQ(U32(bytes, 0), 1u);
  EXPECT_EQ(U32(bytes, 40), 0x464D4520u);
  EXPECT_EQ(U32(bytes, 48), bytes.size());
  EXPECT_EQ(I32(bytes, 16), width - 1);  // inclusive bounds
  EXPECT_EQ(I32(bytes, 20), height - 1);
  const std::uint32_t recordCount = U32(bytes, 52);
  ObjectTable objects(static_cast<int>(U16(bytes, 56)));
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint32_t type = U32(bytes, at);
    const std::uint32_t size = U32(bytes, at + 4);
    if (size < 8 || size % 4 != 0 || at + size > bytes.size()) {
      ADD_FAILURE() << "record at " << at << " has the size " << size;
      break;
    }
    ++played.records;
    const std::size_t p = at + 8;
    switch (type) {
      case 38:
        objects.Create(U32(bytes, p));
        played.penColors.push_back(U32(bytes, p + 16));
        break;
      case 39:
        objects.Create(U32(bytes, p));
        break;
      case 82: {
        objects.Create(U32(bytes, p));
        std::string face;
        // In the font record the face name lies 28 bytes into the logical font, after the 4-byte
        // slot, in 16-bit units up to a zero.
        for (std::size_t c = p + 32; U16(bytes, c) != 0; c += 2) face += static_cast<char>(U16(bytes, c));
        played.faces.push_back(face);
        break;
      }
      case 37:
        // Stock objects carry the high bit and have no slot in the table.
        if ((U32(bytes, p) & 0x80000000u) == 0) objects.Use(U32(bytes, p));
        break;
      case 40:
        objects.Delete(U32(bytes, p));
        break;
      case 54:
        played.lineEnds.push_back({I32(bytes, p), I32(bytes, p + 4)});
        break;
      case 84: {
        // The string and advance offsets count from the record's start, so both arrays must fit
        // inside the record's size.
        const std::uint32_t count = U32(bytes, p + 36);
        const std::uint32_t offset = U32(bytes, p + 40);
        EXPECT_LE(offset + 2 * count, size);
        EXPECT_LE(U32(bytes, p + 64) + 4 * count, size);  // the advances
        std::string text;
        for (std::uint32_t c = 0; c < count; ++c) {
          const std::uint32_t unit = U16(bytes, at + offset + 2 * c);
          text += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        played.texts.push_back(text);
        break;
      }
    }
    at += size;
    if (type == 14) {
      EXPECT_EQ(at, bytes.size()) << "bytes after the end record";
      EXPECT_EQ(static_cast<std::uint32_t>(played.records), recordCount);
      return played;
    }
  }
  ADD_FAILURE() << "no end record";
  return played;
}

// file's description of the path, without the file name in front.
std::string FileSays(const std::string& path) { return CommandOutput("file -b '" + path + "'"); }

class MetafileCanvasTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the 1x1 image, then a painter on it, then the
  // measuring canvas on that painter.
  MetafileCanvasTest() : screen_(1, 1, QImage::Format_RGB32), painter_(&screen_), measure_(painter_) {}

  // Background, a curve of three segments in two colours, a turned axis
  // title with a Greek letter, then two level texts in the same font.
  void DrawPlot(TvlkCanvas& canvas) {
    canvas.SetPen({PenStyle::Clear, 0, 1});
    canvas.SetBrush({BrushStyle::Solid, plotcolor::Window});
    canvas.Rectangle({-1, -1, kWidth + 1, kHeight + 1});
    canvas.SetPen({PenStyle::Solid, 0xFF0000, 2});
    canvas.MoveTo({10, 150});
    canvas.LineTo({100, 40});
    canvas.LineTo({200, 90});
    canvas.SetPen({PenStyle::Dash, 0x0000FF, 1});
    canvas.LineTo({290, 20});
    canvas.SetFont({"Liberation Sans", 12, {true, false, false, false}, 0});
    canvas.SetBrush({BrushStyle::Clear, 0});
    canvas.DrawText({5, 120}, "\xCF\x81 in kg", 90);
    canvas.TextOut({150, 170}, "T in C");
    canvas.TextOut({150, 185}, "p");
    canvas.SetBrush({BrushStyle::Solid, 0xFFFFFF});
    canvas.FillRect({20, 20, 40, 30});
  }

  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;
  QImage screen_;
  QPainter painter_;
  TvlkQPainterCanvas measure_;
};

TEST_F(MetafileCanvasTest, BothFormatsPlayBackWhatWasDrawn) {
  TvlkMetafileCanvas canvas(kWidth, kHeight, measure_, ResolvePaletteColor);
  DrawPlot(canvas);
  ScratchFolder folder;
  // The extension is given in lower and in upper case; the first letter decides which player reads
  // the file.
  for (const char* ext : {"wmf", "EMF"}) {
    SCOPED_TRACE(ext);
    const std::string path = folder.File(std::string("plot.") + ext);
    WriteMetafileFile(canvas, path, ext);
    const std::string bytes = ReadAll(path);
    const bool enhanced = ext[0] == 'E';
    EXPECT_NE(FileSays(path).find(enhanced ? "Enhanced Metafile" : "metafile"), std::string::npos) << FileSays(path);

    const Played played = enhanced ? PlayEmf(bytes, kWidth, kHeight) : PlayWmf(bytes, kWidth, kHeight);
    // Only line-to ends are recorded; the move to (10, 150) is not.
    EXPECT_EQ(played.lineEnds, (std::vector<TPoint>{{100, 40}, {200, 90}, {290, 20}}));
    // The two-byte Greek letter becomes a single '?'.
    EXPECT_EQ(played.texts, (std::vector<std::string>{"? in kg", "T in C", "p"}));
    // A font for the turned text and one for the level texts, made once.
    EXPECT_EQ(played.faces, (std::vector<std::string>{"Liberation Sans", "Liberation Sans"}));
    // The clear outline pen, the blue curve, the red dashed one (0x00BBGGRR),
    // and the clear pen of the filled rectangle again.
    EXPECT_EQ(played.penColors, (std::vector<std::uint32_t>{0, 0xFF0000, 0x0000FF, 0}));
  }
}

// The metafile canvas measures text on measure_ and must return what measure_ gives for the same
// font. After measuring, and after FileBytes measures the advances, measure_ must hold its own
// font again.
TEST_F(MetafileCanvasTest, TextIsMeasuredOnTheGivenCanvasAndItsFontKept) {
  TvlkMetafileCanvas canvas(kWidth, kHeight, measure_);
  const Font screenFont{"Liberation Serif", 8, {}, 0};
  measure_.SetFont(screenFont);
  canvas.SetFont({"Liberation Sans", 20, {}, 0});
  const TTextExtent extent = canvas.TextExtent("Density");
  measure_.SetFont({"Liberation Sans", 20, {}, 0});
  EXPECT_EQ(extent, measure_.TextExtent("Density"));
  EXPECT_GT(extent.Width, 50);
  canvas.TextOut({0, 0}, "x");
  canvas.FileBytes(TMetafileKind::Emf);  // measures the advances
  measure_.SetFont(screenFont);
  canvas.TextExtent("x");
  EXPECT_EQ(measure_.GetFont(), screenFont);
}

// 70000 and -70000 are clamped to 32767 and -32768. The bytes are copied into a string for the
// player.
TEST_F(MetafileCanvasTest, WmfClampsCoordinatesToSixteenBits) {
  TvlkMetafileCanvas canvas(kWidth, kHeight, measure_);
  canvas.MoveTo({0, 0});
  canvas.LineTo({70000, -70000});
  const auto bytes = canvas.FileBytes(TMetafileKind::Wmf);
  const Played played = PlayWmf(std::string(bytes.begin(), bytes.end()), kWidth, kHeight);
  EXPECT_EQ(played.lineEnds, (std::vector<TPoint>{{32767, -32768}}));
}

}  // namespace
}  // namespace quelvor
