#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

// How the text of a setting is converted into its bound variable.
enum GenericValueKind {
  GENERIC_VALUE_DOUBLE = 0,
  GENERIC_VALUE_STRING = 1,
  GENERIC_VALUE_BOOLEAN = 2,
  GENERIC_VALUE_INTEGER = 3
};

// One binding of a text key to a variable owned by someone else: a double, a character
// buffer, a bool or an int, by kind. A character buffer is bound together with its size,
// so that a text that does not fit is refused instead of written past the buffer.
class GenericValueT {
 public:
  GenericValueT(const char* strName, void* vAddress, GenericValueKind type,
                std::size_t iBufferSize = 0);

  const char* getName() const { return m_strName.c_str(); }
  GenericValueKind getType() const { return m_type; }

  // Converts the text and stores it in the bound variable; false (with an error line) only
  // when a text does not fit the bound character buffer.
  bool setValue(const char* strValue);
  // Writes the value as text into strValue, which holds iValueSize characters including
  // the terminating zero. A value that does not fit gives an error line and an empty text.
  char* getValue(char* strValue, std::size_t iValueSize) const;
  // Writes "key<separator>value" and a line end.
  void show(std::ostream& out, const char* strSeparator) const;
  // Copies the value bound by `other` into this binding's variable, without a detour through
  // text. False when the kinds differ or a text does not fit this binding's buffer.
  bool copyValueFrom(const GenericValueT& other);

  // The value as getValue writes it.
  std::string getValueText() const;

 private:
  std::string m_strName;
  void* m_vAddress;
  GenericValueKind m_type;
  std::size_t m_iBufferSize;
};

// A registry of a fixed number of key bindings, in registration order. Derived parameter sets
// bind their own members in their constructors; the values can then be set from a
// configuration file, from server messages or one by one, and printed or saved again.
class GenericValues {
 public:
  // Longest line of a configuration file, and longest key or value word taken from it.
  static constexpr std::size_t MAX_LINE_LENGTH = 255;
  static constexpr std::size_t MAX_WORD_LENGTH = 99;

  GenericValues(const char* strName, int iMaxValues);
  virtual ~GenericValues();
  GenericValues(const GenericValues&) = delete;
  GenericValues& operator=(const GenericValues&) = delete;

  virtual char* getValue(const char* strName, char* strValue, std::size_t iValueSize);
  virtual bool setValue(const char* strName, const char* strValue);
  virtual bool readValues(const char* strFile, const char* strSeparator);
  virtual bool saveValues(const char* strFile, const char* strSeparator, bool bAppend);
  virtual void show(std::ostream& out, const char* strSeparator);

  // iBufferSize is the size of the bound character buffer; it is needed for string bindings
  // only.
  bool addSetting(const char* strName, void* vAddress, GenericValueKind t,
                  std::size_t iBufferSize = 0);
  GenericValueT* getValuePtr(const char* strName);
  const GenericValueT* getValuePtr(const char* strName) const;

  // Copies, key by key, the value of every key of this set that `other` also binds into this
  // set's own variable. The objects themselves are never copied: each set binds its own
  // members. False when some key is missing in `other` or could not be copied.
  bool copyValuesFrom(const GenericValues& other);

  const char* getClassName() const { return m_strClassName.c_str(); }
  int getValuesTotal() const { return m_iValuesTotal; }

 private:
  bool readLine(const char* strFile, int iLineNr, std::string strLine, const char* strSeparator);

  std::string m_strClassName;
  std::unique_ptr<std::unique_ptr<GenericValueT>[]> m_values;
  int m_iValuesTotal = 0;
  int m_iMaxGenericValues;
};
