// Value files: line-oriented text files whose values stand on marker lines ("[" in column 2)
// in fixed column slices; the one open value file, its current marker line, and file names.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include <palvento/core/types.h>

namespace Palvento {

// A text file read sequentially by lines through a bounded buffer: `data` holds the bytes not
// yet handed out from `pos` on, refilled from `handle` a chunk at a time; a line is held whole
// only while it is handed out. The text ends at the first Ctrl-Z or at the end of the file.
// Without a handle, `data` is the whole text.
struct text_file {
  std::string name;  // as given when opened (first 255 characters), for error reports
  std::string data;
  std::size_t pos = 0;
  bool open = false;
  std::FILE* handle = nullptr;
  bool ended = false;  // nothing more comes from `handle`
  long line = 0;       // physical number (from 1) of the last line read, every line counted
};

// The open value file.
inline text_file FILEIN{};
// Its current marker line; kept after LOADFILEEND.
inline std::string FILELINE;
// The physical line of FILELINE in FILEIN (from 1), for error reports.
inline long FILELINENUMBER = 0;

// Longest file name taken when a file is tested or opened.
constexpr std::size_t MAX_FILE_NAME = 255;

// True when NOMEFILE is not empty and names a file that can be opened for reading.
BOOLEAN FILEEXIST(const std::string& NOMEFILE);

// Reads lines of F until one that is not empty and whose slice (X, LENGHT) equals CHAR;
// S receives that line. A file that ends first stops with an input/output error naming the
// file and its last line.
void READSTR(LONGINT X, LONGINT LENGHT, const std::string& CHAR, text_file& F, std::string& S);

// The last three characters of FNAME, letters a-z upper-cased.
std::string READEXT(const std::string& FNAME);

// Opens FILENAME as the value file and consumes its header line, of which FILELINE keeps
// everything after the first 11 characters.
void LOADFILEBEGIN(const std::string& FILENAME);

// One integer or float from the slice (X, LENGHT) of the current marker line; VERTICAL first
// advances to the next marker line. A malformed value stops with the conversion error, placed
// in the file and line while the file is open; a float written with the other of "." and ","
// as decimal separator gets a note naming the separator in force and where it comes from.
LONGINT LOADFILEDATEI(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL);
// The same for a float, written with the decimal separator of the user's regional settings:
// those of the LC_NUMERIC locale (from LC_ALL, LC_NUMERIC or LANG, the first one set), read
// once, or those a program put in force with platform::set_number_separators (regional.h).
SINGLE LOADFILEDATEF(LONGINT X, LONGINT LENGHT, BOOLEAN VERTICAL);

// Closes the value file.
void LOADFILEEND();

}  // namespace Palvento
