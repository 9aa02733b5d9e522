/*
 * Encodes a raster image into a complete GIF, PNG or JPEG file held in memory, for callers that
 * write the bytes out themselves. Each public encoder first turns the image into the row layout
 * its library expects, then hands it to the library through a write callback or a memory
 * destination that appends to a byte vector. For PNG and JPEG a job struct of plain pointers and a
 * fixed error buffer carries everything into a Run function, so only the job and library state lie
 * between setjmp and the calls that may longjmp back. A library failure becomes EvlkFileError,
 * carrying the library's own message where it gives one.
 */
#include "plot/vlkImageCodecs.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "core/vlkFileUtil.h"

// The C libraries report errors by longjmp or return codes; no C++ object
// with a destructor lives between a setjmp and the library calls that may
// jump back to it, and the library state is freed on both paths.

namespace quelvor {

namespace {

constexpr double kMMPerInch = 25.4;

// Converts dots per inch to the pixels per metre that the PNG pHYs chunk stores: 96 dpi gives 96 *
// 1000 / 25.4 = 3779.5, rounded to 3780.
int PixelsPerMetre(int dotsPerInch) { return static_cast<int>(std::lround(dotsPerInch * 1000.0 / kMMPerInch)); }

// ---- GIF ------------------------------------------------------------------

int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  // UserData is the output vector that EncodeGif passes to EGifOpen; each block giflib writes is
  // appended to it, and returning count tells giflib the whole block was taken.
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// Used by the unique_ptr in EncodeGif so that every throw after EGifOpen still closes and frees
// the GIF state; the close error is ignored because an error is already being reported.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

struct ColorMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

[[noreturn]] void ThrowGifError(int code) {
  const char* text = GifErrorString(code);
  throw EvlkFileError(std::string("GIF encoder: ") + (text != nullptr ? text : "unknown error"));
}

// ---- PNG ------------------------------------------------------------------

void AppendPngBytes(png_structp png, png_bytep bytes, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), bytes, bytes + count);
}

// The output is a vector in memory, so a flush has nothing to do.
void FlushPng(png_structp) {}

struct PngJob {
  const TvlkRasterImage* image;
  const TPngOptions* options;
  std::vector<std::uint8_t>* out;
  std::vector<png_color>* palette;
  std::vector<png_bytep>* rows;
  char error[200];
};

// libpng must not return from its error handler; the message is copied into the job's buffer and
// control jumps back to the setjmp in RunPngWriter.
void PngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->error, sizeof job->error, "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Runs libpng; false with job.error set on failure.
bool RunPngWriter(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, PngError, PngWarning);
  if (png == nullptr) {
    std::snprintf(job.error, sizeof job.error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // The jump buffer is set only after both structs exist, so the failure branch can destroy both;
  // a null info struct takes the same branch.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const TvlkRasterImage& image = *job.image;
  png_set_write_fn(png, job.out, AppendPngBytes, FlushPng);
  png_set_compression_level(png, std::clamp(job.options->CompressionLevel, 0, 9));
  const int colorType = image.IsIndexed() ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
  // Palette images keep their 1-, 4- or 8-bit depth; RGB images get 8 bits per channel.
  const int bitDepth = image.IsIndexed() ? image.BitsPerPixel() : 8;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), bitDepth,
               colorType, job.options->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.IsIndexed()) png_set_PLTE(png, info, job.palette->data(), static_cast<int>(job.palette->size()));
  const auto density = static_cast<png_uint_32>(PixelsPerMetre(job.options->DotsPerInch));
  png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // EncodePng stores each index in its own byte, and packing makes libpng squeeze them into 1 or 4
  // bits on output; for 8 bits there is nothing to pack.
  if (image.IsIndexed() && bitDepth < 8) png_set_packing(png);  // one index per byte in our rows
  png_write_image(png, job.rows->data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG -----------------------------------------------------------------

struct JpegErrorManager {
  // base must stay the first member: the library holds a pointer to it as info->err, and
  // JpegErrorExit casts that pointer back to the whole manager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit; the formatted message is saved before the jump because
// the struct is destroyed in the setjmp branch.
void JpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

struct JpegJob {
  const TJpegOptions* options;
  int width;
  int height;
  std::vector<JSAMPROW>* rows;  // RGB rows
  unsigned char* buffer;        // malloc'ed by the library
  unsigned long size;
  char error[JMSG_LENGTH_MAX];
};

bool RunJpegWriter(JpegJob& job) {
  jpeg_compress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegErrorExit;
  // Set before jpeg_create_compress, so a failure while creating also lands here and the struct is
  // destroyed.
  if (setjmp(errors.jump)) {
    std::memcpy(job.error, errors.message, sizeof job.error);
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates job.buffer with malloc and grows it as it writes; EncodeJpeg frees it on
  // both outcomes.
  jpeg_mem_dest(&info, &job.buffer, &job.size);
  info.image_width = static_cast<JDIMENSION>(job.width);
  info.image_height = static_cast<JDIMENSION>(job.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Input stays three-component RGB; the library converts it to one luminance channel on output.
  if (job.options->Grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  jpeg_set_quality(&info, std::clamp(job.options->Quality, 1, 100), TRUE);
  if (job.options->Progressive) jpeg_simple_progression(&info);
  info.density_unit = 1;  // dots per inch
  // Clamped to 1..65535 so the value fits the 16-bit density fields.
  info.X_density = info.Y_density = static_cast<UINT16>(std::clamp(job.options->DotsPerInch, 1, 65535));
  jpeg_start_compress(&info, TRUE);
  // All rows are passed in one call, which writes every scanline since output goes to memory.
  jpeg_write_scanlines(&info, job.rows->data(), static_cast<JDIMENSION>(job.height));
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Builds tightly packed RGB triples for the JPEG writer and for RGB PNGs. RGB rows are copied as
// they stand; for a palette image each index is looked up, and an index past the palette gives a
// default-constructed TRgb.
std::vector<std::uint8_t> RgbPixels(const TvlkRasterImage& image) {
  if (!image.IsIndexed()) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width()) * image.Height() * 3);
    for (int y = 0; y < image.Height(); ++y) pixels.insert(pixels.end(), image.Row(y).begin(), image.Row(y).end());
    return pixels;
  }
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(image.Width()) * image.Height() * 3);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t index = image.Row(y)[static_cast<std::size_t>(x)];
      const TRgb color = index < image.Palette().size() ? image.Palette()[index] : TRgb{};
      pixels.insert(pixels.end(), {color.R, color.G, color.B});
    }
  return pixels;
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const TvlkRasterImage& image) {
  if (!image.IsIndexed()) throw std::invalid_argument("A GIF image needs a palette of at most 256 colours");
  // The GIF colour map must hold a power of two entries: a 4-bit image gets 16, and a 1-bit image
  // at least 2. Entries past the image's palette are filled with black.
  const int colorCount = 1 << std::max(image.BitsPerPixel(), 1);
  std::vector<GifColorType> colors(static_cast<std::size_t>(colorCount), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < image.Palette().size(); ++i)
    colors[i] = GifColorType{image.Palette()[i].R, image.Palette()[i].G, image.Palette()[i].B};
  const std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(colorCount, colors.data()));
  if (!map) throw EvlkFileError("GIF encoder: out of memory");

  std::vector<std::uint8_t> out;
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, AppendGifBytes, &error));
  if (!gif) ThrowGifError(error);
  if (EGifPutScreenDesc(gif.get(), image.Width(), image.Height(), image.BitsPerPixel(), 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, image.Width(), image.Height(), false, nullptr) == GIF_ERROR)
    ThrowGifError(gif->Error);
  // Keeps every index inside the colour map; with 16 colours the mask is 15, so index 18 is
  // written as 2.
  const int mask = colorCount - 1;
  std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width()));
  for (int y = 0; y < image.Height(); ++y) {
    const auto row = image.Row(y);
    std::transform(row.begin(), row.end(), line.begin(), [mask](std::uint8_t index) { return index & mask; });
    if (EGifPutLine(gif.get(), line.data(), image.Width()) == GIF_ERROR) ThrowGifError(gif->Error);
  }
  // Released first so the GifCloser does not close the file a second time; a failure here can
  // still come from flushing the last data.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) ThrowGifError(error);
  return out;
}

std::vector<std::uint8_t> EncodePng(const TvlkRasterImage& image, const TPngOptions& options) {
  std::vector<png_color> palette;
  for (const TRgb& color : image.Palette()) palette.push_back(png_color{color.R, color.G, color.B});
  // The libraries take rows as mutable pointers but only read them.
  std::vector<std::uint8_t> pixels = image.IsIndexed() ? std::vector<std::uint8_t>{} : RgbPixels(image);
  std::vector<std::uint8_t> indices;
  if (image.IsIndexed()) {
    // Indices past the palette would have no colour in the PLTE chunk, so they are clamped to the
    // last entry: with 16 colours, index 20 is written as 15.
    const auto last = static_cast<std::uint8_t>(image.Palette().size() - 1);
    for (int y = 0; y < image.Height(); ++y)
      for (std::uint8_t index : image.Row(y)) indices.push_back(std::min(index, last));
  }
  std::vector<std::uint8_t>& source = image.IsIndexed() ? indices : pixels;
  const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * (image.IsIndexed() ? 1 : 3);
  std::vector<png_bytep> rows;
  // The row pointers point into source, which lives until this function returns, after
  // RunPngWriter has finished reading it.
  for (int y = 0; y < image.Height(); ++y) rows.push_back(source.data() + y * rowBytes);

  std::vector<std::uint8_t> out;
  PngJob job{&image, &options, &out, &palette, &rows, {}};
  if (!RunPngWriter(job)) throw EvlkFileError(std::string("PNG encoder: ") + job.error);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const TvlkRasterImage& image, const TJpegOptions& options) {
  std::vector<std::uint8_t> pixels = RgbPixels(image);
  const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * 3;
  std::vector<JSAMPROW> rows;
  for (int y = 0; y < image.Height(); ++y) rows.push_back(pixels.data() + y * rowBytes);

  JpegJob job{&options, image.Width(), image.Height(), &rows, nullptr, 0, {}};
  const bool written = RunJpegWriter(job);
  std::vector<std::uint8_t> out;
  // The buffer is copied only on success but freed either way.
  if (written) out.assign(job.buffer, job.buffer + job.size);
  std::free(job.buffer);
  if (!written) throw EvlkFileError(std::string("JPEG encoder: ") + job.error);
  return out;
}

}  // namespace quelvor
