#pragma once
// Reader of column data files: plain text, any number of header lines, then
// one number per column on each line. The decimal separator, the column
// separator and the number of columns are guessed from the last line that is
// not blank; header lines name the columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fit/CvlkColumns.h"

namespace quelvor {

// What the last line of a file tells about its format. A separator of 0 is
// none.
struct TDataFormat {
  bool Found = false;
  bool DecimalFound = false;
  char DecimalSeparator = 0;
  char ColumnSeparator = 0;
  int ColumnCount = 0;
};

// Guesses the format from one line (the file's last line that is not blank).
// A line that reads either way is taken as '.' or ',' decimals.
TDataFormat DetectDataFormat(std::string_view lastLine);

class TvlkDataFile {
 public:
  enum TStatus : int {
    dsRead = 0,         // every line read
    dsNotRead = 1,      // nothing read yet
    dsNoFormat = 2,     // no line that is not blank
    dsNoNumber = 3,     // a field is no number (while a line is parsed)
    dsBadDataLine = 4,  // a line after the first data line is no data; reading stopped there
    dsTooLarge = 5,     // more points or numbers than MaxPoints or MaxValues; reading stopped
  };
  // More columns than this in a line is no format.
  static constexpr int MaxColumns = 65536;
  // Limits that keep a file within the memory a plot of it may take: data
  // lines, numbers of all columns together, and the file's size.
  static constexpr std::size_t MaxPoints = 100000;
  static constexpr std::size_t MaxValues = 1000000;
  static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

  explicit TvlkDataFile(TvlkColumns::TMessage message = nullptr) : columns_(std::move(message)) {}

  // Empties the columns and forgets the format, separators and status.
  void Clear();
  // True when the file was read to its end. A missing file gives false; a
  // file that cannot be read or is larger than MaxFileBytes throws
  // EvlkFileError.
  bool LoadFromFile(const std::string& fileName);
  // The same for text already read.
  bool LoadFromText(std::string_view text);

  const TDataFormat& Format() const { return format_; }
  int GetColumnCount() const { return format_.ColumnCount; }
  char HeaderSeparator() const { return headerSeparator_; }
  int Status() const { return status_; }
  TvlkColumns& Columns() { return columns_; }
  const TvlkColumns& Columns() const { return columns_; }

 private:
  // The line's numbers by column; false when it does not read as data.
  bool ParseDataLine(std::string_view line, std::vector<std::pair<int, double>>& values);
  bool ParseValue(std::string_view field, double& value) const;
  void ParseHeaderLine(std::string_view line);
  bool PassesQuoteRule(std::string_view line) const;
  void AddQuotedNames(std::string_view line);
  void AddSeparatedNames(std::string_view line, char separator);
  void AddHeaderName(int column, const std::string& name);
  void Commit(const std::vector<std::pair<int, double>>& values);

  TvlkColumns columns_;
  TDataFormat format_;
  char headerSeparator_ = 0;
  int status_ = dsNotRead;
};

}  // namespace quelvor
