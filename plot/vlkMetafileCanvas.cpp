/*
 * Replays a recorded drawing pass as either a Windows metafile or an enhanced metafile. FileBytes
 * builds a TMetafileDriver over one of two TMetafileRecords implementations, TWmfRecords or
 * TEmfRecords. The driver walks the recorded operations and keeps track of the current pen, brush,
 * font, mix mode and text colours, asking for a record only when one of them changes. Each records
 * object appends finished records to its own body buffer. Its File method then puts the format's
 * headers in front, using the object-slot count the driver reports.
 */
#include "plot/vlkMetafileCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "core/vlkFileUtil.h"
#include "plot/vlkBinaryWriter.h"

namespace quelvor {

namespace {

constexpr double kMMPerInch = 25.4;
constexpr double kDefaultPixelsPerMM = 96 / kMMPerInch;

// Values of the graphics device interface that both formats store.
namespace gdi {
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
constexpr int R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13;
constexpr int TRANSPARENT = 1, OPAQUE = 2;
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
constexpr int TA_TOP_LEFT_NOUPDATECP = 0;
}  // namespace gdi

// A pen as a create-pen record stores it; equality lets the driver skip a new object when the same
// pen is asked for again.
struct PenKey {
  int style = gdi::PS_SOLID;
  int width = 1;
  std::uint32_t color = 0;
  friend bool operator==(const PenKey&, const PenKey&) = default;
};

struct BrushKey {
  int style = gdi::BS_SOLID;
  std::uint32_t color = 0;
  int hatch = 0;
  friend bool operator==(const BrushKey&, const BrushKey&) = default;
};

// A font plus its derived height and escapement; a change in any field, angle or size included,
// creates a new font object.
struct FontKey {
  Font font;
  int height = 0;  // negative: character height in logical units
  int escapement = 0;  // tenths of a degree, counter-clockwise
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

// Alternate is written as dotted, and Solid and UserStyle both fall back to solid.
int GdiPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return gdi::PS_DASH;
    case PenStyle::Dot:
    case PenStyle::Alternate:
      return gdi::PS_DOT;
    case PenStyle::DashDot:
      return gdi::PS_DASHDOT;
    case PenStyle::DashDotDot:
      return gdi::PS_DASHDOTDOT;
    case PenStyle::Clear:
      return gdi::PS_NULL;
    case PenStyle::InsideFrame:
      return gdi::PS_INSIDEFRAME;
    case PenStyle::Solid:
    case PenStyle::UserStyle:
      break;
  }
  return gdi::PS_SOLID;
}

// Hatched brush styles get a hatch index; Solid and Clear give nullopt, which UseBrush reads as a
// non-hatched brush.
std::optional<int> GdiHatch(BrushStyle style) {
  switch (style) {
    case BrushStyle::Horizontal:
      return gdi::HS_HORIZONTAL;
    case BrushStyle::Vertical:
      return gdi::HS_VERTICAL;
    case BrushStyle::FDiagonal:
      return gdi::HS_FDIAGONAL;
    case BrushStyle::BDiagonal:
      return gdi::HS_BDIAGONAL;
    case BrushStyle::Cross:
      return gdi::HS_CROSS;
    case BrushStyle::DiagCross:
      return gdi::HS_DIAGCROSS;
    case BrushStyle::Solid:
    case BrushStyle::Clear:
      break;
  }
  return std::nullopt;
}

// Decodes UTF-8 by the length class of each lead byte and writes code points above U+FFFF as
// surrogate pairs. Example: the four bytes of U+1F600 give 0xF600 after subtracting 0x10000, so
// the pair is 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. The inner loop stops at the end
// of the input, so a cut-off character uses only the bytes present.
std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length && at + i < utf8.size(); ++i)
      code = code << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += static_cast<std::size_t>(length);
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

// The records one format writes; the driver below decides when.
class TMetafileRecords {
 public:
  virtual ~TMetafileRecords() = default;
  // The slot is the object-table index the driver picked; the WMF writer ignores it and the EMF
  // writer stores it.
  virtual void CreatePen(int slot, const PenKey& pen) = 0;
  virtual void CreateBrush(int slot, const BrushKey& brush) = 0;
  virtual void CreateFont(int slot, const FontKey& font) = 0;
  virtual void Select(int slot) = 0;
  virtual void Delete(int slot) = 0;
  virtual void SetRop2(int mode) = 0;
  virtual void SetTextColor(std::uint32_t color) = 0;
  virtual void SetBkMode(int mode) = 0;
  virtual void SetBkColor(std::uint32_t color) = 0;
  virtual void SetTextAlign(int align) = 0;
  virtual void MoveTo(TPoint point) = 0;
  virtual void LineTo(TPoint point) = 0;
  virtual void Rectangle(TPoint topLeft, TPoint bottomRight) = 0;
  virtual void Ellipse(TPoint topLeft, TPoint bottomRight) = 0;
  virtual void Polygon(std::span<const TPoint> points) = 0;
  virtual void SetPixel(TPoint point, std::uint32_t color) = 0;
  virtual void Text(TPoint point, const std::string& utf8, const Font& font) = 0;
};

// Turns recorded operations into records: objects are created only when the
// pen, brush or font changes, each in the lowest free slot of the object
// table (where a player puts it), selected, and the one it replaces deleted.
class TMetafileDriver {
 public:
  // firstSlot is the lowest slot the driver hands out (0 for WMF, 1 for EMF). records and resolve
  // are held by reference and must outlive the driver. pixelsPerMMY turns point sizes into pixel
  // heights.
  TMetafileDriver(TMetafileRecords& records, int firstSlot, const TMetafileColorResolver& resolve, double pixelsPerMMY)
      : records_(records), firstSlot_(firstSlot), resolve_(resolve), pixelsPerMMY_(pixelsPerMMY) {}

  void Play(const std::vector<TCanvasOp>& ops) {
    // Text alignment is written once per pass; no operation changes it later.
    records_.SetTextAlign(gdi::TA_TOP_LEFT_NOUPDATECP);
    for (const TCanvasOp& op : ops) PlayOp(op);
  }

  // Slots in use at the most, counted from slot 0.
  int SlotsNeeded() const { return static_cast<int>(used_.size()) + firstSlot_; }

 private:
  // Tracks one object kind: the slot it occupies (-1 before the first object) and the key last
  // created, so an unchanged request writes nothing.
  struct Selected {
    int slot = -1;
    std::optional<PenKey> pen;
    std::optional<BrushKey> brush;
    std::optional<FontKey> font;
  };

  void PlayOp(const TCanvasOp& op) {
    switch (op.kind) {
      case TCanvasOp::Kind::Line:
        UsePen(op.pen, op.penMode);
        // A line uses its first two points as start and end.
        records_.MoveTo(op.points[0]);
        records_.LineTo(op.points[1]);
        break;
      case TCanvasOp::Kind::Rectangle:
      case TCanvasOp::Kind::Ellipse:
        UsePen(op.pen, op.penMode);
        UseBrush(op.brush);
        if (op.kind == TCanvasOp::Kind::Rectangle)
          records_.Rectangle(op.points[0], op.points[1]);
        else
          records_.Ellipse(op.points[0], op.points[1]);
        break;
      case TCanvasOp::Kind::Polygon:
        UsePen(op.pen, op.penMode);
        UseBrush(op.brush);
        records_.Polygon(op.points);
        break;
      case TCanvasOp::Kind::FillRect:
        // Without an outline a rectangle fills one pixel less to the right and bottom.
        if (op.brush.style == BrushStyle::Clear) break;
        UsePen({PenStyle::Clear, 0, 1}, TPenMode::Copy);
        UseBrush(op.brush);
        // Example: corners (0,0) and (9,9) become a rectangle to (10,10), which then fills pixels
        // 0 to 9 in both directions.
        records_.Rectangle(op.points[0], {op.points[1].X + 1, op.points[1].Y + 1});
        break;
      case TCanvasOp::Kind::Pixel:
        records_.SetPixel(op.points[0], resolve_(op.color));
        break;
      case TCanvasOp::Kind::FocusRect:
        // The focus rectangle uses a fixed dotted one-pixel pen of colour 0 with the NOT mix mode.
        // It goes through SelectPen instead of UsePen, which would resolve a colour and set the
        // copy or XOR mode.
        SelectPen({gdi::PS_DOT, 1, 0});
        SetRop2(gdi::R2_NOT);
        // A null brush leaves the interior untouched.
        UseBrush({BrushStyle::Clear, 0});
        records_.Rectangle(op.points[0], op.points[1]);
        break;
      case TCanvasOp::Kind::Text:
        PlayText(op);
        break;
      case TCanvasOp::Kind::Picture:  // drawn as pixels, see StretchDraw
        break;
    }
  }

  void PlayText(const TCanvasOp& op) {
    // A negative height asks for character height. Points become pixels as size times pixels per
    // inch over 72: a 10-point font at 96 dpi gives 10 * 96 / 72 = 13.3, rounded to 13, so the
    // height is -13.
    const int height = -static_cast<int>(std::lround(op.font.size * pixelsPerMMY_ * kMMPerInch / 72.0));
    // Escapement is in tenths of a degree, so 90 degrees becomes 900.
    const FontKey key{op.font, height, static_cast<int>(std::lround(op.angleDegrees * 10))};
    if (!font_.font || !(*font_.font == key)) {
      Replace(font_, [&](int slot) { records_.CreateFont(slot, key); });
      font_.font = key;
    }
    // Text always uses the copy mode, whatever mode the last line or shape left behind.
    SetRop2(gdi::R2_COPYPEN);
    const std::uint32_t textColor = resolve_(op.font.color);
    if (textColor_ != textColor) records_.SetTextColor(*(textColor_ = textColor));
    // The background is opaque when the operation's brush is not clear. The background colour is
    // compared and written only in that case, so a transparent run keeps the last cached colour.
    const bool opaque = op.brush.style != BrushStyle::Clear;
    if (bkMode_ != (opaque ? gdi::OPAQUE : gdi::TRANSPARENT))
      records_.SetBkMode(*(bkMode_ = opaque ? gdi::OPAQUE : gdi::TRANSPARENT));
    if (opaque && bkColor_ != resolve_(op.brush.color)) records_.SetBkColor(*(bkColor_ = resolve_(op.brush.color)));
    records_.Text(op.points[0], op.text, op.font);
  }

  void UsePen(const Pen& pen, TPenMode mode) {
    // Negative pen widths are written as 0.
    SelectPen({GdiPenStyle(pen.style), std::max(pen.width, 0), resolve_(pen.color)});
    SetRop2(mode == TPenMode::Xor ? gdi::R2_XORPEN : gdi::R2_COPYPEN);
  }

  void SelectPen(const PenKey& key) {
    if (pen_.pen && *pen_.pen == key) return;
    Replace(pen_, [&](int slot) { records_.CreatePen(slot, key); });
    pen_.pen = key;
  }

  void UseBrush(const Brush& brush) {
    // Solid by default. A clear brush becomes the null style with colour 0, and a hatched style
    // keeps the resolved colour and adds its hatch index.
    BrushKey key{gdi::BS_SOLID, resolve_(brush.color), 0};
    if (brush.style == BrushStyle::Clear) {
      key = {gdi::BS_NULL, 0, 0};
    } else if (const auto hatch = GdiHatch(brush.style)) {
      key = {gdi::BS_HATCHED, key.color, *hatch};
    }
    if (brush_.brush && *brush_.brush == key) return;
    Replace(brush_, [&](int slot) { records_.CreateBrush(slot, key); });
    brush_.brush = key;
  }

  void SetRop2(int mode) {
    // The cached mode is empty until first set, so the first call always writes a record.
    if (rop2_ != mode) records_.SetRop2(*(rop2_ = mode));
  }

  // Creates the new object in a free slot and selects it before deleting the old one. The old
  // object is therefore never deleted while selected, and the new one never takes the old slot.
  // Example: with the pen in slot 0 and the brush in 1, a new pen lands in 2, slot 0 is freed, and
  // the next new object takes 0.
  template <typename Create>
  void Replace(Selected& selected, Create create) {
    const int slot = FreeSlot();
    create(slot);
    records_.Select(slot);
    if (selected.slot >= 0) {
      records_.Delete(selected.slot);
      used_[static_cast<std::size_t>(selected.slot - firstSlot_)] = false;
    }
    selected.slot = slot;
  }

  // Returns the lowest unused slot and grows the table when every slot is in use. This matches the
  // choice a WMF player makes, since WMF records carry no slot. Index 0 of used_ stands for
  // firstSlot.
  int FreeSlot() {
    const auto free = std::find(used_.begin(), used_.end(), false);
    const auto index = static_cast<int>(free - used_.begin());
    if (free == used_.end())
      used_.push_back(true);
    else
      *free = true;
    return index + firstSlot_;
  }

  TMetafileRecords& records_;
  int firstSlot_;
  const TMetafileColorResolver& resolve_;
  double pixelsPerMMY_;
  // One entry per slot from firstSlot up; its size is the high-water mark SlotsNeeded reports.
  std::vector<bool> used_;
  Selected pen_;
  Selected brush_;
  Selected font_;
  // Empty until first written, so the first use of each setting always produces a record.
  std::optional<int> rop2_;
  std::optional<std::uint32_t> textColor_;
  std::optional<int> bkMode_;
  std::optional<std::uint32_t> bkColor_;
};

// ---- Windows metafile ----------------------------------------------------

int Clamp16(int value) {
  // Clamps to the signed 16-bit range of WMF fields: 40000 becomes 32767 and -40000 becomes
  // -32768.
  return std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                    static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

// Each WMF record is a 32-bit size in 16-bit words, a 16-bit function, then parameters padded to a
// whole word. Records of varying layout are built in params_ between Begin and End; fixed ones go
// through Simple. maxRecordWords_ follows the largest record for the header.
class TWmfRecords : public TMetafileRecords {
 public:
  // The slot is not stored, because a player puts each new object in its lowest free slot, and the
  // driver picks slots the same way.
  void CreatePen(int, const PenKey& pen) override {
    Begin(0x02FA);
    params_.U16(static_cast<std::uint16_t>(pen.style));
    params_.I16(Clamp16(pen.width));
    params_.I16(0);
    params_.U32(pen.color);
    End();
  }
  void CreateBrush(int, const BrushKey& brush) override {
    Begin(0x02FC);
    params_.U16(static_cast<std::uint16_t>(brush.style));
    params_.U32(brush.color);
    params_.U16(static_cast<std::uint16_t>(brush.hatch));
    End();
  }
  void CreateFont(int, const FontKey& key) override {
    Begin(0x02FB);
    params_.I16(Clamp16(key.height));
    params_.I16(0);
    params_.I16(Clamp16(key.escapement));
    params_.I16(Clamp16(key.escapement));
    params_.I16(key.font.styles.bold ? gdi::FW_BOLD : gdi::FW_NORMAL);
    params_.U8(key.font.styles.italic);
    params_.U8(key.font.styles.underline);
    params_.U8(key.font.styles.strikeOut);
    params_.U8(gdi::ANSI_CHARSET);
    params_.Zeros(4);  // precisions, quality, pitch and family: the defaults
    // The face name is converted to the single-byte code page, cut to 31 bytes and NUL-terminated,
    // then padded to a whole word.
    std::string face = Utf8ToWindows1252(key.font.name).substr(0, 31);
    params_.Text(face);
    params_.U8(0);
    params_.Pad(2);
    End();
  }
  void Select(int slot) override { Simple(0x012D, {slot}); }
  void Delete(int slot) override { Simple(0x01F0, {slot}); }
  void SetRop2(int mode) override { Simple(0x0104, {mode, 0}); }
  void SetTextColor(std::uint32_t color) override { ColorRecord(0x0209, color); }
  void SetBkMode(int mode) override { Simple(0x0102, {mode, 0}); }
  void SetBkColor(std::uint32_t color) override { ColorRecord(0x0201, color); }
  void SetTextAlign(int align) override { Simple(0x012E, {align, 0}); }
  // WMF stores point parameters with y before x.
  void MoveTo(TPoint point) override { Simple(0x0214, {point.Y, point.X}); }
  void LineTo(TPoint point) override { Simple(0x0213, {point.Y, point.X}); }
  // Parameters go bottom-right corner first, each with y before x.
  void Rectangle(TPoint topLeft, TPoint bottomRight) override {
    Simple(0x041B, {bottomRight.Y, bottomRight.X, topLeft.Y, topLeft.X});
  }
  void Ellipse(TPoint topLeft, TPoint bottomRight) override {
    Simple(0x0418, {bottomRight.Y, bottomRight.X, topLeft.Y, topLeft.X});
  }
  void Polygon(std::span<const TPoint> points) override {
    // A record counts its points in 16 bits.
    const std::size_t count = std::min<std::size_t>(points.size(), 0x7FFF);
    Begin(0x0324);
    params_.I16(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      params_.I16(Clamp16(points[i].X));
      params_.I16(Clamp16(points[i].Y));
    }
    End();
  }
  // Colour first, then y and x.
  void SetPixel(TPoint point, std::uint32_t color) override {
    Begin(0x041F);
    params_.U32(color);
    params_.I16(Clamp16(point.Y));
    params_.I16(Clamp16(point.X));
    End();
  }
  void Text(TPoint point, const std::string& utf8, const Font&) override {
    // The text is converted to the single-byte code page and cut to 0x7FFF bytes so its length
    // fits the 16-bit count.
    const std::string text = Utf8ToWindows1252(utf8).substr(0, 0x7FFF);
    Begin(0x0521);
    params_.I16(static_cast<int>(text.size()));
    params_.Text(text);
    // An odd-length string is padded so the coordinates start on a word boundary.
    params_.Pad(2);
    params_.I16(Clamp16(point.Y));
    params_.I16(Clamp16(point.X));
    End();
  }

  // Appends the end record to the body, then builds the placeable header, the standard header and
  // the setup records in front of it. objects is the table size a player must reserve.
  std::vector<std::uint8_t> File(int width, int height, int dotsPerInch, int objects) {
    Simple(0x0000, {});  // end of file
    TvlkLittleEndianBuffer file;
    // Placeable header: the picture's bounds and units per inch, checksum of its words.
    TvlkLittleEndianBuffer placeable;
    placeable.U32(0x9AC6CDD7);
    placeable.U16(0);
    placeable.I16(0);
    placeable.I16(0);
    placeable.I16(Clamp16(width));
    placeable.I16(Clamp16(height));
    placeable.U16(static_cast<std::uint16_t>(dotsPerInch));
    placeable.U32(0);
    // At this point the placeable header is ten words; the checksum XORs them as little-endian
    // words.
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < placeable.Size(); i += 2)
      checksum ^= static_cast<std::uint16_t>(placeable.Data()[i] | placeable.Data()[i + 1] << 8);
    placeable.U16(checksum);
    file.Bytes(placeable.Data());

    TvlkLittleEndianBuffer setup;
    AppendRecord(setup, 0x020B, {0, 0});  // window origin (y, x)
    AppendRecord(setup, 0x020C, {Clamp16(height), Clamp16(width)});
    // Setup records and body both count toward the size in words; the 9 header words are added
    // below.
    const std::size_t bodyWords = (setup.Size() + body_.Size()) / 2;
    file.U16(1);  // in memory
    file.U16(9);  // header words
    file.U16(0x0300);
    file.U32(static_cast<std::uint32_t>(9 + bodyWords));
    file.U16(static_cast<std::uint16_t>(objects));
    // The largest record in words, never less than 5.
    file.U32(static_cast<std::uint32_t>(std::max<std::size_t>(maxRecordWords_, 5)));
    file.U16(0);
    file.Bytes(setup.Data());
    file.Bytes(body_.Data());
    return file.Take();
  }

 private:
  // Writes one word per parameter. The size is 3 words for size and function plus the parameters,
  // so two parameters give 5.
  static void AppendRecord(TvlkLittleEndianBuffer& out, std::uint16_t function, std::initializer_list<int> params) {
    out.U32(static_cast<std::uint32_t>(3 + params.size()));
    out.U16(function);
    for (int value : params) out.I16(Clamp16(value));
  }
  // Updates the largest-record size as well as recording, which AppendRecord alone (used for the
  // setup records) does not do.
  void Simple(std::uint16_t function, std::initializer_list<int> params) {
    maxRecordWords_ = std::max(maxRecordWords_, 3 + params.size());
    AppendRecord(body_, function, params);
  }
  void ColorRecord(std::uint16_t function, std::uint32_t color) {
    Begin(function);
    params_.U32(color);
    End();
  }
  void Begin(std::uint16_t function) {
    function_ = function;
    params_ = TvlkLittleEndianBuffer();
  }
  void End() {
    // The size counts 3 words for size and function plus the padded parameter words.
    params_.Pad(2);
    const std::size_t words = 3 + params_.Size() / 2;
    maxRecordWords_ = std::max(maxRecordWords_, words);
    body_.U32(static_cast<std::uint32_t>(words));
    body_.U16(function_);
    body_.Bytes(params_.Data());
  }

  TvlkLittleEndianBuffer body_;
  TvlkLittleEndianBuffer params_;
  std::uint16_t function_ = 0;
  std::size_t maxRecordWords_ = 0;
};

// ---- Enhanced metafile ---------------------------------------------------

class TEmfRecords : public TMetafileRecords {
 public:
  // measure supplies per-character advances for text records; it is held by reference.
  explicit TEmfRecords(TvlkCanvas& measure) : measure_(measure) {}

  // Unlike WMF, each EMF create record stores its slot.
  void CreatePen(int slot, const PenKey& pen) override {
    Begin(38);
    body_.U32(static_cast<std::uint32_t>(slot));
    body_.U32(static_cast<std::uint32_t>(pen.style));
    body_.I32(pen.width);
    body_.I32(0);
    body_.U32(pen.color);
    End();
  }
  void CreateBrush(int slot, const BrushKey& brush) override {
    Begin(39);
    body_.U32(static_cast<std::uint32_t>(slot));
    body_.U32(static_cast<std::uint32_t>(brush.style));
    body_.U32(brush.color);
    body_.U32(static_cast<std::uint32_t>(brush.hatch));
    End();
  }
  void CreateFont(int slot, const FontKey& key) override {
    Begin(82);
    body_.U32(static_cast<std::uint32_t>(slot));
    body_.I32(key.height);
    body_.I32(0);
    body_.I32(key.escapement);
    body_.I32(key.escapement);
    body_.I32(key.font.styles.bold ? gdi::FW_BOLD : gdi::FW_NORMAL);
    body_.U8(key.font.styles.italic);
    body_.U8(key.font.styles.underline);
    body_.U8(key.font.styles.strikeOut);
    body_.U8(gdi::DEFAULT_CHARSET);
    body_.Zeros(4);
    // The face name as UTF-16, cut to 31 units and padded with NULs to the fixed 32-unit field.
    std::u16string face = Utf8ToUtf16(key.font.name).substr(0, 31);
    face.resize(32, u'\0');
    for (char16_t unit : face) body_.U16(unit);
    End();
  }
  // Each fixed record is the type, the size, then one 32-bit value per parameter; colours are cast
  // to int for this.
  void Select(int slot) override { Simple(37, {slot}); }
  void Delete(int slot) override { Simple(40, {slot}); }
  void SetRop2(int mode) override { Simple(20, {mode}); }
  void SetTextColor(std::uint32_t color) override { Simple(24, {static_cast<int>(color)}); }
  void SetBkMode(int mode) override { Simple(18, {mode}); }
  void SetBkColor(std::uint32_t color) override { Simple(25, {static_cast<int>(color)}); }
  void SetTextAlign(int align) override { Simple(22, {align}); }
  void MoveTo(TPoint point) override {
    Simple(27, {point.X, point.Y});
  }
  void LineTo(TPoint point) override {
    Simple(54, {point.X, point.Y});
  }
  void Rectangle(TPoint topLeft, TPoint bottomRight) override { Box(43, topLeft, bottomRight); }
  void Ellipse(TPoint topLeft, TPoint bottomRight) override { Box(42, topLeft, bottomRight); }
  void Polygon(std::span<const TPoint> points) override {
    // An empty polygon writes no record, since its bounds need a first point.
    if (points.empty()) return;
    Begin(3);
    const TRect bounds = Bounds(points);
    PutRect(bounds);
    body_.U32(static_cast<std::uint32_t>(points.size()));
    for (const TPoint& point : points) {
      body_.I32(point.X);
      body_.I32(point.Y);
    }
    End();
  }
  void SetPixel(TPoint point, std::uint32_t color) override {
    Simple(15, {point.X, point.Y, static_cast<int>(color)});
  }
  void Text(TPoint point, const std::string& utf8, const Font& font) override {
    const std::u16string text = Utf8ToUtf16(utf8);
    const std::vector<int> advances = Advances(utf8, font, text.size());
    // The string's offset from the record start; the fields written before it take 76 bytes.
    constexpr std::uint32_t kFixedBytes = 76;
    // Bytes of the UTF-16 string rounded up to a multiple of 4: 3 units take 6 bytes and are
    // stored as 8.
    const std::uint32_t stringBytes = static_cast<std::uint32_t>((text.size() * 2 + 3) / 4 * 4);
    Begin(84);
    PutRect({0, 0, -1, -1});  // bounds not computed
    body_.U32(1);             // compatible graphics mode
    body_.F32(0);
    body_.F32(0);
    body_.I32(point.X);
    body_.I32(point.Y);
    body_.U32(static_cast<std::uint32_t>(text.size()));
    body_.U32(kFixedBytes);
    body_.U32(0);  // no options, no clipping
    PutRect({0, 0, -1, -1});
    // The advances array starts right after the padded string.
    body_.U32(kFixedBytes + stringBytes);
    for (char16_t unit : text) body_.U16(unit);
    // Every record starts at a multiple of 4 because End pads, so padding the buffer also aligns
    // the advances within the record.
    body_.Pad(4);
    for (int advance : advances) body_.I32(advance);
    End();
  }

  // Appends the end record, then writes the header in front. handles is written as the table size,
  // at least 1, and the record count adds one for the header.
  std::vector<std::uint8_t> File(int width, int height, TPixelsPerMM pixelsPerMM, int handles) {
    Begin(14);
    body_.U32(0);
    body_.U32(16);
    body_.U32(20);
    End();
    // The header fields written below add up to 108 bytes.
    constexpr std::uint32_t kHeaderBytes = 108;
    // The reference device: one metre square at the picture's resolution.
    const int deviceX = static_cast<int>(std::lround(pixelsPerMM.X * 1000));
    // Example: at 96 dpi, 3.7795 pixels per mm gives 3780 device pixels per metre.
    const int deviceY = static_cast<int>(std::lround(pixelsPerMM.Y * 1000));
    TvlkLittleEndianBuffer file;
    file.U32(1);
    file.U32(kHeaderBytes);
    PutRect(file, {0, 0, width - 1, height - 1});  // inclusive bounds in pixels
    // Example: 400 pixels at 3.7795 pixels per mm is 10583 hundredths of a mm, stored inclusively
    // as 10582.
    PutRect(file, {0, 0, static_cast<int>(std::lround(width * 100 / pixelsPerMM.X)) - 1,
                   static_cast<int>(std::lround(height * 100 / pixelsPerMM.Y)) - 1});  // hundredths of a mm
    file.U32(0x464D4520);  // " EMF"
    file.U32(0x10000);
    file.U32(static_cast<std::uint32_t>(kHeaderBytes + body_.Size()));
    file.U32(static_cast<std::uint32_t>(records_ + 1));
    file.U16(static_cast<std::uint16_t>(std::max(handles, 1)));
    file.U16(0);
    file.U32(0);  // no description
    file.U32(0);
    file.U32(0);  // no palette
    file.I32(deviceX);
    file.I32(deviceY);
    // The reference size in millimetres here and in micrometres below matches the one-metre
    // device.
    file.I32(1000);
    file.I32(1000);
    file.U32(0);  // no pixel format
    file.U32(0);
    file.U32(0);  // not OpenGL
    file.I32(1000000);
    file.I32(1000000);
    file.Bytes(body_.Data());
    return file.Take();
  }

 private:
  // Advance of each UTF-16 unit: the growth of the measured prefix at the
  // end of each character; the second unit of a pair advances nothing.
  std::vector<int> Advances(const std::string& utf8, const Font& font, std::size_t units) {
    // The measuring canvas's font is swapped in and restored, so the caller sees it unchanged.
    const Font saved = measure_.GetFont();
    measure_.SetFont(font);
    std::vector<int> advances;
    int before = 0;
    for (std::size_t at = 0; at < utf8.size();) {
      std::size_t next = at + 1;
      while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
      // Advances are differences of prefix widths, so they add up to the width of the whole
      // string.
      const int width = measure_.TextWidth(std::string_view(utf8).substr(0, next));
      advances.push_back(width - before);
      // A four-byte character is a surrogate pair in UTF-16 and gets an extra zero advance for its
      // second unit.
      if (next - at == 4) advances.push_back(0);
      before = width;
      at = next;
    }
    measure_.SetFont(saved);
    // Matches the count to the UTF-16 units, padding with zeros if the byte walk produced fewer.
    advances.resize(units, 0);
    return advances;
  }

  // Precondition: points is not empty; Polygon checks this before calling.
  static TRect Bounds(std::span<const TPoint> points) {
    TRect bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& point : points) {
      bounds.Left = std::min(bounds.Left, point.X);
      bounds.Top = std::min(bounds.Top, point.Y);
      bounds.Right = std::max(bounds.Right, point.X);
      bounds.Bottom = std::max(bounds.Bottom, point.Y);
    }
    return bounds;
  }
  static void PutRect(TvlkLittleEndianBuffer& out, const TRect& rect) {
    out.I32(rect.Left);
    out.I32(rect.Top);
    out.I32(rect.Right);
    out.I32(rect.Bottom);
  }
  void PutRect(const TRect& rect) { PutRect(body_, rect); }
  void Box(std::uint32_t type, TPoint topLeft, TPoint bottomRight) {
    Begin(type);
    PutRect({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
    End();
  }
  void Simple(std::uint32_t type, std::initializer_list<int> params) {
    Begin(type);
    for (int value : params) body_.I32(value);
    End();
  }
  void Begin(std::uint32_t type) {
    // Remembers where the record starts and writes the type with a zero size that End patches.
    start_ = body_.Size();
    body_.U32(type);
    body_.U32(0);  // size, set by End
  }
  void End() {
    body_.Pad(4);
    // The size covers the whole record after padding to 4 bytes, type and size fields included.
    body_.PatchU32(start_ + 4, static_cast<std::uint32_t>(body_.Size() - start_));
    ++records_;
  }
  TvlkCanvas& measure_;
  TvlkLittleEndianBuffer body_;
  std::size_t start_ = 0;
  std::size_t records_ = 0;
};

}  // namespace

std::uint32_t ResolvePlainColor(ColorValue color) {
  const auto bits = static_cast<std::uint32_t>(color);
  // A top byte of all ones marks a system colour; plain colours keep their low 24 bits.
  if ((bits & 0xFF000000u) == 0xFF000000u) return color == plotcolor::Window ? 0xFFFFFFu : 0u;
  return bits & 0x00FFFFFFu;
}

// Width and height are raised to at least 1. The recording resolution is the measuring canvas's,
// or 96 dpi when it reports none.
TvlkMetafileCanvas::TvlkMetafileCanvas(int width, int height, TvlkCanvas& measure, TMetafileColorResolver resolveColor)
    : TvlkRecordingCanvas(measure.DevicePixelsPerMM().value_or(TPixelsPerMM{kDefaultPixelsPerMM, kDefaultPixelsPerMM})),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      measure_(measure),
      resolveColor_(std::move(resolveColor)) {}

// Measures on the measuring canvas with this canvas's font, then restores that canvas's own font,
// so text layout follows the screen.
TTextExtent TvlkMetafileCanvas::TextExtent(std::string_view text) const {
  const Font saved = measure_.GetFont();
  measure_.SetFont(GetFont());
  const TTextExtent extent = measure_.TextExtent(text);
  measure_.SetFont(saved);
  return extent;
}

// Each call replays all recorded operations into new records and driver objects, so one call
// leaves no state for the next.
std::vector<std::uint8_t> TvlkMetafileCanvas::FileBytes(TMetafileKind kind) const {
  const TPixelsPerMM resolution = DevicePixelsPerMM().value_or(TPixelsPerMM{kDefaultPixelsPerMM, kDefaultPixelsPerMM});
  if (kind == TMetafileKind::Wmf) {
    TWmfRecords records;
    // WMF slots start at 0.
    TMetafileDriver driver(records, 0, resolveColor_, resolution.Y);
    driver.Play(Ops());
    // Example: 3.7795 pixels per mm times 25.4 is 96 dpi. The value is kept within 1 to 0xFFFF for
    // the 16-bit field.
    const int dotsPerInch = std::clamp(static_cast<int>(std::lround(resolution.X * kMMPerInch)), 1, 0xFFFF);
    return records.File(width_, height_, dotsPerInch, driver.SlotsNeeded());
  }
  TEmfRecords records(measure_);
  // EMF slots start at 1, so slot 0 is never handed out, and SlotsNeeded still counts it.
  TMetafileDriver driver(records, 1, resolveColor_, resolution.Y);
  driver.Play(Ops());
  return records.File(width_, height_, resolution, driver.SlotsNeeded());
}

}  // namespace quelvor
