/*
 * Holds the table of image types a plot can be saved as and derives from it the extension list,
 * the save dialog's filter strings and extension lookups. The table is built once on first use and
 * never changes, so index i of the extension list and of the filter describe the same type.
 */
#include "plot/vlkImageFileTypes.h"

#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

const std::vector<TImageFileType>& ImageFileTypes() {
  static const std::vector<TImageFileType> types{
      {"bmp", N_("Bitmaps")},          {"wmf", N_("Metafiles")},         {"emf", N_("Enhanced Metafiles")},
      {"jpg", N_("JPEG Image File")},  {"jpeg", N_("JPEG Image File")},  {"gif", N_("GIF Image")},
      {"pcx", N_("PCX Image")},        {"png", N_("Portable Network Graphics")},
  };
  return types;
}

std::vector<std::string> BuildImageExtensions() {
  std::vector<std::string> extensions;
  for (const TImageFileType& type : ImageFileTypes()) extensions.emplace_back(type.Extension);
  return extensions;
}

std::vector<std::string> BuildImageFilter() {
  std::vector<std::string> filter;
  for (const TImageFileType& type : ImageFileTypes())
    filter.push_back(TranslateText(type.Description) + " (*." + std::string(type.Extension) + ")");
  return filter;
}

std::optional<std::string> NormalizedImageExtension(std::string_view ext) {
  // One leading dot is dropped, so ".PNG" and "png" both match.
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  for (const TImageFileType& type : ImageFileTypes())
    if (SameText(type.Extension, ext)) return std::string(type.Extension);
  return std::nullopt;
}

bool IsMetafileExtension(std::string_view ext) {
  const auto normal = NormalizedImageExtension(ext);
  // An unknown type gives nullopt, which equals neither string, so the result is false.
  return normal == "wmf" || normal == "emf";
}

TImageKind ImageKindOf(std::string_view ext) {
  const auto normal = NormalizedImageExtension(ext);
  if (normal == "jpg" || normal == "jpeg") return TImageKind::Jpeg;
  if (normal == "png") return TImageKind::Png;
  // Unknown types fall through to Plain, like the other known types.
  return TImageKind::Plain;
}

}  // namespace quelvor
