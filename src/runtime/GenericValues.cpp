/*
 * Binds text keys to variables owned elsewhere and converts between text and those variables. A
 * GenericValues set holds up to a fixed number of GenericValueT bindings, added by addSetting and
 * looked up by exact name in registration order. setValue, getValue and show all go through the
 * binding found for a key. readValues passes each file line to readLine, which blanks the first
 * separator and takes the first two words as key and value. copyValuesFrom moves values between
 * two sets that bind the same keys, without going through text.
 */
#include "runtime/GenericValues.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Letters are compared after tolower, so "ON" matches "on".
bool equalsIgnoringCase(const char* strA, const char* strB) {
  for (; *strA != '\0' && *strB != '\0'; ++strA, ++strB) {
    if (std::tolower(static_cast<unsigned char>(*strA)) !=
        std::tolower(static_cast<unsigned char>(*strB)))
      return false;
  }
  // Both texts must end at the same point, so a prefix does not match: "yes" against "yesno" is
  // false.
  return *strA == *strB;
}

// A text that begins with a digit is true when its integer value is not 0; otherwise only
// "on", "true" and "yes" (in any letter case) are true.
bool textToBool(const char* strValue) {
  if (strValue == nullptr) return false;
  // Only the first character is tested, so "-1" is no digit and is false, while "2abc" reads as 2
  // and is true.
  if (std::isdigit(static_cast<unsigned char>(strValue[0])))
    return std::strtol(strValue, nullptr, 10) != 0;
  return equalsIgnoringCase(strValue, "on") || equalsIgnoringCase(strValue, "true") ||
         equalsIgnoringCase(strValue, "yes");
}

std::string formatDouble(double dValue) {
  char strBuf[32];
  // "%2f" sets a width of 2 and the default six decimals, so 12.0 gives "12.000000". snprintf
  // returns the full length needed without the terminator.
  int iLength = std::snprintf(strBuf, sizeof(strBuf), "%2f", dValue);
  if (iLength < static_cast<int>(sizeof(strBuf))) return strBuf;
  // A value too long for 32 bytes, such as 1e30, is printed again into a buffer of exactly that
  // length plus the terminator.
  std::vector<char> strLong(static_cast<std::size_t>(iLength) + 1);
  std::snprintf(strLong.data(), strLong.size(), "%2f", dValue);
  return strLong.data();
}

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Empty lines and lines whose first non-blank character is '#' carry nothing.
bool isCommentOrEmpty(const std::string& strLine) {
  if (strLine.empty()) return true;
  std::size_t iFirst = strLine.find_first_not_of(" \t");
  return iFirst != std::string::npos && strLine[iFirst] == '#';
}

// Splits off the blank-separated words of a line, at most iMaxWords of them.
std::vector<std::string> firstWords(const std::string& strLine, std::size_t iMaxWords) {
  std::vector<std::string> words;
  std::size_t i = 0;
  // Anything after the iMaxWords-th word is ignored, so "port 6000 extra" with 2 gives "port" and
  // "6000".
  while (words.size() < iMaxWords) {
    while (i < strLine.size() && isBlank(strLine[i])) ++i;
    if (i >= strLine.size()) break;
    std::size_t iStart = i;
    while (i < strLine.size() && !isBlank(strLine[i])) ++i;
    words.push_back(strLine.substr(iStart, i - iStart));
  }
  return words;
}

void blankFirstOccurrence(std::string& strLine, const char* strSeparator) {
  if (strSeparator == nullptr || strSeparator[0] == '\0') return;
  std::size_t iPos = strLine.find(strSeparator);
  // The separator is replaced by the same number of blanks, so "port:6000" with ":" becomes "port
  // 6000". Only the first occurrence changes, and later ones stay inside the value. A null or
  // empty separator leaves the words split on blanks alone.
  if (iPos != std::string::npos)
    strLine.replace(iPos, std::strlen(strSeparator), std::strlen(strSeparator), ' ');
}

}  // namespace

GenericValueT::GenericValueT(const char* strName, void* vAddress, GenericValueKind type,
                             std::size_t iBufferSize)
    : m_strName(strName), m_vAddress(vAddress), m_type(type), m_iBufferSize(iBufferSize) {}

bool GenericValueT::setValue(const char* strValue) {
  // A null text is read as empty. strtod and strtol take the leading number, and text without one
  // gives 0.
  const char* strText = strValue != nullptr ? strValue : "";
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      *static_cast<double*>(m_vAddress) = std::strtod(strText, nullptr);
      return true;
    case GENERIC_VALUE_STRING: {
      std::size_t iLength = std::strlen(strText);
      // The buffer also needs room for the terminating zero, so a 64-byte buffer takes at most 63
      // characters.
      if (iLength >= m_iBufferSize) {
        std::cerr << "(GenericValueT::setValue) value of '" << m_strName << "' has " << iLength
                  << " characters, its buffer holds at most "
                  << (m_iBufferSize > 0 ? m_iBufferSize - 1 : 0) << std::endl;
        return false;
      }
      std::memcpy(m_vAddress, strText, iLength + 1);
      return true;
    }
    case GENERIC_VALUE_BOOLEAN:
      *static_cast<bool*>(m_vAddress) = textToBool(strValue);
      return true;
    case GENERIC_VALUE_INTEGER:
      *static_cast<int*>(m_vAddress) = static_cast<int>(std::strtol(strText, nullptr, 10));
      return true;
  }
  return false;
}

std::string GenericValueT::getValueText() const {
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      return formatDouble(*static_cast<const double*>(m_vAddress));
    case GENERIC_VALUE_STRING:
      return static_cast<const char*>(m_vAddress);
    case GENERIC_VALUE_BOOLEAN:
      return *static_cast<const bool*>(m_vAddress) ? "1" : "0";
    case GENERIC_VALUE_INTEGER:
      return std::to_string(*static_cast<const int*>(m_vAddress));
  }
  return "";
}

char* GenericValueT::getValue(char* strValue, std::size_t iValueSize) const {
  // With no buffer, or a size of 0, there is no room even for the terminator, so the buffer is
  // returned untouched.
  if (strValue == nullptr || iValueSize == 0) return strValue;
  std::string strText = getValueText();
  if (strText.size() >= iValueSize) {
    std::cerr << "(GenericValueT::getValue) value of '" << m_strName << "' has " << strText.size()
              << " characters, the buffer holds at most " << iValueSize - 1 << std::endl;
    strValue[0] = '\0';
    return strValue;
  }
  std::memcpy(strValue, strText.c_str(), strText.size() + 1);
  return strValue;
}

// Kinds must match, because each side reads its address as the type its own kind names.
bool GenericValueT::copyValueFrom(const GenericValueT& other) {
  if (other.m_type != m_type) return false;
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      *static_cast<double*>(m_vAddress) = *static_cast<const double*>(other.m_vAddress);
      return true;
    case GENERIC_VALUE_STRING: {
      const char* strText = static_cast<const char*>(other.m_vAddress);
      // strnlen is bounded by the source buffer's size, so an unterminated source is read no
      // further than its buffer. The terminator is then written separately.
      std::size_t iLength = strnlen(strText, other.m_iBufferSize);
      if (iLength >= m_iBufferSize) return false;
      std::memcpy(m_vAddress, strText, iLength);
      static_cast<char*>(m_vAddress)[iLength] = '\0';
      return true;
    }
    case GENERIC_VALUE_BOOLEAN:
      *static_cast<bool*>(m_vAddress) = *static_cast<const bool*>(other.m_vAddress);
      return true;
    case GENERIC_VALUE_INTEGER:
      *static_cast<int*>(m_vAddress) = *static_cast<const int*>(other.m_vAddress);
      return true;
  }
  return false;
}

// The format here differs from getValueText: a double uses the stream's default precision, and a
// bool prints as "true" or "false". textToBool reads "true" back as true.
void GenericValueT::show(std::ostream& out, const char* strSeparator) const {
  out << m_strName << (strSeparator != nullptr ? strSeparator : "");
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      out << *static_cast<const double*>(m_vAddress);
      break;
    case GENERIC_VALUE_STRING:
      out << static_cast<const char*>(m_vAddress);
      break;
    case GENERIC_VALUE_BOOLEAN:
      out << (*static_cast<const bool*>(m_vAddress) ? "true" : "false");
      break;
    case GENERIC_VALUE_INTEGER:
      out << *static_cast<const int*>(m_vAddress);
      break;
  }
  out << "\n";
}

GenericValues::GenericValues(const char* strName, int iMaxValues)
    : m_strClassName(strName != nullptr ? strName : ""),
      m_iMaxGenericValues(iMaxValues > 0 ? iMaxValues : 0) {
  m_values = std::make_unique<std::unique_ptr<GenericValueT>[]>(
      static_cast<std::size_t>(m_iMaxGenericValues));
}

GenericValues::~GenericValues() = default;

// The search is linear and case-sensitive, and it finds the first binding with that exact name.
GenericValueT* GenericValues::getValuePtr(const char* strName) {
  if (strName == nullptr) return nullptr;
  for (int i = 0; i < m_iValuesTotal; ++i) {
    if (std::strcmp(m_values[i]->getName(), strName) == 0) return m_values[i].get();
  }
  return nullptr;
}

const GenericValueT* GenericValues::getValuePtr(const char* strName) const {
  // The lookup does not change the set, so the non-const search serves both overloads.
  return const_cast<GenericValues*>(this)->getValuePtr(strName);
}

bool GenericValues::copyValuesFrom(const GenericValues& other) {
  bool bAllCopied = true;
  for (int i = 0; i < m_iValuesTotal; ++i) {
    GenericValueT& value = *m_values[i];
    // Two sets of one class bind their keys in the same order: look there first.
    const GenericValueT* source = nullptr;
    // When two sets bind the same keys in the same order, index i finds the key at once. Otherwise
    // the key is looked up by name.
    if (i < other.m_iValuesTotal && std::strcmp(other.m_values[i]->getName(), value.getName()) == 0)
      source = other.m_values[i].get();
    else
      source = other.getValuePtr(value.getName());
    // A missing or failed key does not stop the loop, so every other key is still copied.
    if (source == nullptr || !value.copyValueFrom(*source)) bAllCopied = false;
  }
  return bAllCopied;
}

bool GenericValues::addSetting(const char* strName, void* vAddress, GenericValueKind t,
                               std::size_t iBufferSize) {
  // Duplicates are checked first, so a repeated name is refused even when the set is full.
  if (getValuePtr(strName) != nullptr) {
    std::cerr << "Setting '" << strName << "' already installed." << std::endl;
    return false;
  }
  if (m_iValuesTotal >= m_iMaxGenericValues) {
    std::cerr << "GenericValues::addSetting buffer for " << m_strClassName
              << " is full (cannot add '" << strName << "')" << std::endl;
    return false;
  }
  if (t == GENERIC_VALUE_STRING && iBufferSize == 0) {
    std::cerr << "(GenericValues::addSetting) string setting '" << strName
              << "' needs the size of its buffer" << std::endl;
    return false;
  }
  // A binding holds only the address and never owns the variable. The variable must outlive the
  // set.
  m_values[m_iValuesTotal++] = std::make_unique<GenericValueT>(strName, vAddress, t, iBufferSize);
  return true;
}

char* GenericValues::getValue(const char* strName, char* strValue, std::size_t iValueSize) {
  if (strValue == nullptr || iValueSize == 0) return strValue;
  GenericValueT* ptr = getValuePtr(strName);
  // An unknown key yields an empty text.
  if (ptr == nullptr) {
    strValue[0] = '\0';
    return strValue;
  }
  return ptr->getValue(strValue, iValueSize);
}

bool GenericValues::setValue(const char* strName, const char* strValue) {
  GenericValueT* ptr = getValuePtr(strName);
  return ptr != nullptr && ptr->setValue(strValue);
}

bool GenericValues::readValues(const char* strFile, const char* strSeparator) {
  if (strFile == nullptr) strFile = "";
  std::ifstream in(strFile);
  if (!in) {
    std::cerr << "(GenericValues::readValues) Could not open file '" << strFile << "'" << std::endl;
    return false;
  }
  bool bAllRead = true;
  int iLineNr = 0;
  std::string strLine;
  // Lines are numbered from 1, comments included. A bad line does not stop reading, so every good
  // line is still applied, and the result is false if any line failed.
  while (std::getline(in, strLine)) {
    ++iLineNr;
    if (!readLine(strFile, iLineNr, strLine, strSeparator)) bAllRead = false;
  }
  return bAllRead;
}

// Applies one line of a configuration file; false after writing its error line.
bool GenericValues::readLine(const char* strFile, int iLineNr, std::string strLine,
                             const char* strSeparator) {
  // strLine is a copy, because blankFirstOccurrence changes it. The error message therefore shows
  // the line with its separator blanked.
  if (isCommentOrEmpty(strLine)) return true;
  // Length is checked before the separator is blanked, so the limit applies to the raw line.
  if (strLine.size() > MAX_LINE_LENGTH) {
    std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr " << iLineNr
              << ",  line longer than " << MAX_LINE_LENGTH << " characters" << std::endl;
    return false;
  }
  blankFirstOccurrence(strLine, strSeparator);
  std::vector<std::string> words = firstWords(strLine, 2);
  // A line with only a key gives one word and fails, as does a word longer than 99 characters.
  bool bWordsFit =
      words.size() == 2 && words[0].size() <= MAX_WORD_LENGTH && words[1].size() <= MAX_WORD_LENGTH;
  if (bWordsFit && setValue(words[0].c_str(), words[1].c_str())) return true;
  std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr " << iLineNr
            << ",  error in '" << strLine << "'" << std::endl;
  return false;
}

bool GenericValues::saveValues(const char* strFile, const char* strSeparator, bool bAppend) {
  if (strFile == nullptr) strFile = "";
  // Without bAppend the file is truncated, so it holds only this set's lines afterwards.
  std::ofstream out(strFile, bAppend ? std::ios::app : std::ios::trunc);
  if (!out) {
    std::cerr << "Could not open file '" << strFile << "'" << std::endl;
    return false;
  }
  show(out, strSeparator);
  // Flushing before the stream check makes a failed write show up here, not later when the stream
  // is closed.
  out.flush();
  if (!out) {
    std::cerr << "(GenericValues::saveValues) Could not write file '" << strFile << "'"
              << std::endl;
    return false;
  }
  return true;
}

void GenericValues::show(std::ostream& out, const char* strSeparator) {
  for (int i = 0; i < m_iValuesTotal; ++i) m_values[i]->show(out, strSeparator);
}
