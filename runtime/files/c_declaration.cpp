/*
 * Parses the text of one C function prototype into a CDeclaration: its result type, name,
 * parameter types and whether it is variadic, with each type reduced to a platform::CType. Tokens
 * splits the text first. Parser then walks the tokens with one forward cursor, reading the result
 * type, the name and the parenthesised parameters, and fails unless every token is consumed. Type
 * gathers the words of a type into TypeWords and Resolve judges them together, so word order such
 * as "long unsigned int" does not matter. Any text outside this grammar gives std::nullopt.
 */
#include "files/c_declaration.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace ravelin::files {

namespace {
using platform::CType;

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// A leading digit is refused, so a number such as an array length never passes for a name.
bool IsIdentifier(std::string_view word) {
  if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
  for (char c : word) {
    if (!IsWordChar(c)) return false;
  }
  return true;
}

// Words and the punctuation a declaration uses; "..." is one token.
std::optional<std::vector<std::string_view>> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (IsWordChar(c)) {
      std::size_t end = i;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      tokens.push_back(text.substr(i, end - i));
      i = end;
    } else if (text.substr(i, 3) == "...") {
      tokens.push_back(text.substr(i, 3));
      i += 3;
    } else if (std::string_view("*(),;[]").find(c) != std::string_view::npos) {
      tokens.push_back(text.substr(i, 1));
      ++i;
    } else {
      // Any other character, such as '&', '<' or '=', makes the whole text unparsable.
      return std::nullopt;
    }
  }
  return tokens;
}

// Picks the fixed-width CType for T's size and signedness on this compiler; sizes other than 1, 2
// and 4 count as 64-bit, so an 8-byte unsigned long gives kUInt64.
template <typename T>
constexpr CType IntegerType() {
  constexpr bool kSigned = std::is_signed_v<T>;
  switch (sizeof(T)) {
    case 1: return kSigned ? CType::kInt8 : CType::kUInt8;
    case 2: return kSigned ? CType::kInt16 : CType::kUInt16;
    case 4: return kSigned ? CType::kInt32 : CType::kUInt32;
    default: return kSigned ? CType::kInt64 : CType::kUInt64;
  }
}

struct NamedType {
  std::string_view name;
  CType type;
};
// ssize_t and off_t as the 64-bit Linux we build for has them: a signed
// pointer-sized integer and a signed 64-bit one.
constexpr NamedType kTypedefs[] = {
    {"size_t", IntegerType<std::size_t>()},     {"ssize_t", IntegerType<std::ptrdiff_t>()},
    {"ptrdiff_t", IntegerType<std::ptrdiff_t>()}, {"intptr_t", IntegerType<std::intptr_t>()},
    {"uintptr_t", IntegerType<std::uintptr_t>()}, {"off_t", IntegerType<std::int64_t>()},
    {"wchar_t", IntegerType<wchar_t>()},        {"int8_t", CType::kInt8},
    {"uint8_t", CType::kUInt8},                 {"int16_t", CType::kInt16},
    {"uint16_t", CType::kUInt16},               {"int32_t", CType::kInt32},
    {"uint32_t", CType::kUInt32},               {"int64_t", CType::kInt64},
    {"uint64_t", CType::kUInt64},
};
constexpr std::string_view kBaseWords[] = {"void", "char", "int", "float", "double", "_Bool", "bool"};
constexpr std::string_view kQualifiers[] = {"const", "volatile", "restrict", "__restrict", "__restrict__", "register"};

template <std::size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N]) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

// The words of one type as read, before they are checked together.
struct TypeWords {
  std::string_view base;  // "int", "double", a typedef, "struct", "enum", or "opaque" (an unknown name)
  bool isSigned = false;
  bool isUnsigned = false;
  bool isShort = false;
  int longs = 0;
  int pointers = 0;
  // Qualifiers and pointers do not count, so "const" alone still reads as no type.
  bool Empty() const { return base.empty() && !isSigned && !isUnsigned && !isShort && longs == 0; }
};

class Parser {
 public:
  explicit Parser(std::vector<std::string_view> tokens) : tokens_(std::move(tokens)) {}

  // Trace of "const char *name(int n, ...)": const, char and one star give kPointer; "name" is
  // taken; Parameters reads int, skips n, then meets the ellipsis, leaving one kInt32 parameter
  // with variadic set.
  std::optional<CDeclaration> Declaration() {
    CDeclaration declaration;
    const std::optional<CType> result = Type();
    if (!result) return std::nullopt;
    declaration.result = *result;
    if (!IsIdentifier(Peek())) return std::nullopt;
    declaration.name = std::string(Next());
    if (!Take("(") || !Parameters(declaration) || !Take(")")) return std::nullopt;
    // The semicolon is optional; the check below rejects anything left after it.
    Take(";");
    if (pos_ != tokens_.size()) return std::nullopt;
    return declaration;
  }

 private:
  // Past the end this gives an empty view, which IsIdentifier refuses and no token equals, so
  // every loop stops there.
  std::string_view Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : std::string_view();
  }
  std::string_view Next() { return pos_ < tokens_.size() ? tokens_[pos_++] : std::string_view(); }
  bool Take(std::string_view token) {
    if (Peek() != token) return false;
    ++pos_;
    return true;
  }

  bool Parameters(CDeclaration& declaration) {
    if (Peek() == ")") return true;
    // Consumes only "void"; Declaration takes the closing parenthesis.
    if (Peek() == "void" && Peek(1) == ")") {
      ++pos_;
      return true;
    }
    while (true) {
      if (Take("...")) {
        declaration.variadic = true;
        // An ellipsis with nothing before it, as in "f(...)", is refused, and only the closing
        // parenthesis may follow it.
        return !declaration.parameters.empty();
      }
      std::optional<CType> type = Type();
      if (!type) return false;
      if (IsIdentifier(Peek())) ++pos_;  // its name
      if (Take("[")) {  // an array parameter is a pointer
        while (Peek() != "]" && !Peek().empty()) ++pos_;
        if (!Take("]")) return false;
        type = CType::kPointer;
      }
      // "f(int, void)" or a named "void x" is refused; only the bare "(void)" above means no
      // parameters.
      if (*type == CType::kVoid) return false;
      declaration.parameters.push_back(*type);
      if (declaration.parameters.size() > static_cast<std::size_t>(platform::kMaxCallArguments)) return false;
      if (!Take(",")) return true;
    }
  }

  // Reads identifier words until one cannot belong to the type and leaves that word for the caller
  // as the name. An unknown word is taken as a type only when nothing has been read yet, so in
  // "unsigned count" the word count ends the type.
  std::optional<CType> Type() {
    TypeWords words;
    while (IsIdentifier(Peek())) {
      const std::string_view word = Peek();
      if (OneOf(word, kQualifiers)) {
      } else if (word == "signed" || word == "unsigned") {
        if (words.isSigned || words.isUnsigned) return std::nullopt;
        (word == "signed" ? words.isSigned : words.isUnsigned) = true;
      } else if (word == "short") {
        if (words.isShort) return std::nullopt;
        words.isShort = true;
      } else if (word == "long") {
        // "long long" is the most allowed; a third long fails.
        if (++words.longs > 2) return std::nullopt;
      } else if (OneOf(word, kBaseWords)) {
        if (!words.base.empty()) return std::nullopt;
        words.base = word;
      } else if (word == "struct" || word == "union" || word == "enum") {
        if (!words.base.empty() || !IsIdentifier(Peek(1))) return std::nullopt;
        // A union is treated as a struct; the tag is skipped here and the keyword at the end of
        // the loop.
        words.base = word == "enum" ? "enum" : "struct";
        ++pos_;  // the tag
      } else if (words.Empty()) {
        // A name missing from kTypedefs is kept as "opaque", which Resolve accepts only behind a
        // pointer.
        words.base = Typedef(word) ? word : "opaque";
      } else {
        break;  // the name that follows the type
      }
      ++pos_;
    }
    while (Take("*")) {
      ++words.pointers;
      while (OneOf(Peek(), kQualifiers)) ++pos_;
    }
    if (words.Empty()) return std::nullopt;
    return Resolve(words);
  }

  static const NamedType* Typedef(std::string_view word) {
    for (const NamedType& named : kTypedefs) {
      if (named.name == word) return &named;
    }
    return nullptr;
  }

  // Example: "unsigned long long" has no base word, so base is int with longs 2, giving kUInt64;
  // "short long" is refused.
  static std::optional<CType> Resolve(const TypeWords& w) {
    const bool sized = w.isShort || w.longs > 0;
    const bool signedness = w.isSigned || w.isUnsigned;
    const std::string_view base = w.base.empty() ? "int" : w.base;
    if (base == "int") {
      if (w.isShort && w.longs > 0) return std::nullopt;
      if (w.pointers > 0) return CType::kPointer;
      if (w.isShort) return w.isUnsigned ? CType::kUInt16 : CType::kInt16;
      // A single long takes the compiler's own width and signedness, unlike "long long", which is
      // always 64-bit.
      if (w.longs == 1) return w.isUnsigned ? IntegerType<unsigned long>() : IntegerType<long>();
      if (w.longs == 2) return w.isUnsigned ? CType::kUInt64 : CType::kInt64;
      return w.isUnsigned ? CType::kUInt32 : CType::kInt32;
    }
    if (base == "char") {
      if (sized) return std::nullopt;
      if (w.pointers > 0) return CType::kPointer;
      if (w.isUnsigned) return CType::kUInt8;
      // Plain char follows the compiler's signedness for char.
      return w.isSigned ? CType::kInt8 : IntegerType<char>();
    }
    if (base == "double") {
      if (signedness || w.isShort || w.longs > 0) return std::nullopt;  // long double is not passed
      return w.pointers > 0 ? CType::kPointer : CType::kDouble;
    }
    // From here base is float, void, bool, enum, struct or a name, none of which take short, long,
    // signed or unsigned.
    if (sized || signedness) return std::nullopt;
    if (w.pointers > 0) return CType::kPointer;  // void, struct and unknown names behind a pointer
    if (base == "float") return CType::kFloat;
    if (base == "void") return CType::kVoid;
    if (base == "_Bool" || base == "bool") return IntegerType<bool>();
    if (base == "enum") return CType::kInt32;
    if (const NamedType* named = Typedef(base)) return named->type;
    // A by-value struct, or an unknown name with no star, ends here.
    return std::nullopt;  // a struct by value, or a type name not known here
  }

  std::vector<std::string_view> tokens_;
  std::size_t pos_ = 0;
};
}  // namespace

// Either step failing gives std::nullopt; no partial declaration is returned.
std::optional<CDeclaration> ParseCDeclaration(std::string_view text) {
  std::optional<std::vector<std::string_view>> tokens = Tokens(text);
  if (!tokens) return std::nullopt;
  return Parser(std::move(*tokens)).Declaration();
}

}  // namespace ravelin::files
