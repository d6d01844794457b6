// Value files: line-oriented text files whose values stand on marker lines ("[" in column 2)
// in fixed column slices; the one open value file, its current marker line, and file names.
#pragma once
#include <cstddef>
#include <string>

#include "types.h"

namespace Palvento {

// A text file read sequentially by lines. The whole file is held in memory from the first
// Ctrl-Z (or its end) backwards; `pos` is where the next line begins.
struct text_file {
  std::string name;  // as given when opened (first 255 characters), for error reports
  std::string data;
  std::size_t pos;
  bool open;
};

// The open value file.
inline text_file FILEIN{};
// Its current marker line; kept after LOADFILEEND.
inline std::string FILELINE;

// Longest file name taken when a file is tested or opened.
constexpr std::size_t MAX_FILE_NAME = 255;

// True when NOMEFILE is not empty and names a file that can be opened for reading.
BOOLEAN FILEEXIST(const std::string& NOMEFILE);

// Reads lines of F until one that is not empty and whose slice (X, LENGHT) equals CHAR;
// S receives that line. A file that ends first stops with an input/output error.
void READSTR(LONGINT X, LONGINT LENGHT, const std::string& CHAR, text_file& F, std::string& S);

// The last three characters of FNAME, letters a-z upper-cased.
std::string READEXT(const std::string& FNAME);

// Opens FILENAME as the value file and consumes its header line, of which FILELINE keeps
// everything after the first 11 characters.
void LOADFILEBEGIN(const std::string& FILENAME);

// One integer or float from the slice (X, LENGHT) of the current marker line; VERTICAL first
// advances to the next marker line.
LONGINT LOADFILEDATEI(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL);
// The same for a float ("." as separator whatever the regional settings).
SINGLE LOADFILEDATEF(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL);

// Closes the value file.
void LOADFILEEND();

}  // namespace Palvento
