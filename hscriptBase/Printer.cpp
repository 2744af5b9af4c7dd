#include "hscriptBase/Printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "hscriptBase/Lexer.h"
#include "hscriptBase/Parser.h"

namespace hscriptBase {

namespace {

constexpr std::string_view kNull = "??NULL??";

bool isIdentChar(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isOpChar(char c) { return c != 0 && std::strchr("+*/-=!><&|^%~", c) != nullptr; }

// A name the lexer reads back as one identifier token (object keys that are not need quotes).
bool plainKey(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9') || s == "cast" || s == "untyped") return false;
  for (char c : s)
    if (!isIdentChar(c)) return false;
  return true;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How far the lexer's reading of text is from f (0 when it is f itself); infinity when
// the text does not read as a float.
double readBackError(const std::string& text, double f) {
  Const c;
  if (!Lexer::readNumberText(text, c) || c.kind != ConstKind::CFloat) return INFINITY;
  if (sameBits(c.f, f)) return 0;
  double d = std::fabs(c.f - f);
  return std::isnan(d) ? INFINITY : d;
}

// The lexer takes no "+" after "e" and needs a point or an exponent to make a float.
std::string lexerForm(std::string s) {
  auto plus = s.find("e+");
  if (plus != std::string::npos) s.erase(plus + 1, 1);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string Printer::floatText(double f) {
  if (std::isnan(f)) return "0e999";
  if (std::isinf(f)) return f > 0 ? "1e999" : "-1e999";
  double a = std::fabs(f);
  std::string sign = std::signbit(f) ? "-" : "";
  // The first text that reads back exactly, else the closest one seen.
  std::string best;
  double bestError = INFINITY;
  auto exact = [&](const std::string& text) {
    double err = readBackError(text, a);
    if (err < bestError) {
      bestError = err;
      best = text;
    }
    return err == 0;
  };
  char buf[64];
  std::string candidates[4];
  auto r = std::to_chars(buf, buf + sizeof buf, a);
  candidates[0] = lexerForm(std::string(buf, r.ptr));
  r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  candidates[1] = lexerForm(std::string(buf, r.ptr));
  std::snprintf(buf, sizeof buf, "%.17g", a);
  candidates[2] = lexerForm(buf);
  std::snprintf(buf, sizeof buf, "%.17e", a);
  candidates[3] = lexerForm(buf);
  for (const auto& c : candidates)
    if (exact(c)) return sign + c;
  // Long digit strings are rounded at every digit; the exact digits of a large number
  // mostly round the same way again.
  if (a >= 1 && a < 1e300) {
    std::string digits(400, '\0');
    int n = std::snprintf(digits.data(), digits.size(), "%.0f", a);
    digits.resize(std::size_t(std::max(n, 0)));
    digits += ".0";
    if (exact(digits)) return sign + digits;
  }
  // The lexer scales by powers of ten, so very small numbers may need another mantissa.
  for (int digits = 0; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits, a);
    std::string c = lexerForm(buf);
    if (exact(c)) return sign + c;
  }
  // A large number read from a long digit string was rounded at every digit: look for
  // a short mantissa that, followed by zeros, is rounded the same way.
  if (a >= 1e16 && a < 1e300) {
    int zeros = int(std::floor(std::log10(a))) - 15;
    for (int z = std::max(zeros - 1, 0); z <= zeros + 1; ++z) {
      double m = std::nearbyint(a / std::pow(10.0, z));
      for (int k = 0; k <= 64; ++k) {
        for (double c : {m + k, m - k}) {
          if (!(c >= 1 && c < 9007199254740992.0)) continue;
          std::snprintf(buf, sizeof buf, "%.0f", c);
          std::string text = std::string(buf) + std::string(std::size_t(z), '0') + ".0";
          if (exact(text)) return sign + text;
        }
      }
    }
  }
  // Or an integer mantissa and a power of ten that the lexer multiplies back.
  for (int p = -330; p <= 310; ++p) {
    double n = std::nearbyint(a / std::pow(10.0, p));
    for (double m : {n, n - 1, n + 1}) {
      if (!(m >= 1 && m < 9007199254740992.0)) continue;
      std::snprintf(buf, sizeof buf, "%.0fe%d", m, p);
      if (exact(buf)) return sign + buf;
    }
  }
  return sign + (best.empty() ? candidates[0] : best);
}

std::string Printer::quote(const std::string& s, bool asCode) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\u0000";
        break;  // only a JSON escape can have put it there
      case '$':
        out += asCode ? "$$" : "$";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::string Printer::exprToString(const Tree& tree, ExprId e, std::string_view tabs) {
  tree_ = &tree;
  top_ = e;
  continued_ = false;
  buf_.clear();
  tabs_ = tabs;
  expr(e);
  return std::move(buf_);
}

std::string Printer::typeToString(const Tree& tree, TypeId t) {
  tree_ = &tree;
  buf_.clear();
  tabs_.clear();
  type(t);
  return std::move(buf_);
}

void Printer::name(NameId n) {
  if (n == kNoName) {
    add(kNull);
  } else {
    add(tree_->text(n));
  }
}

void Printer::addType(TypeId t) {
  if (t == kNoType) return;
  add(" : ");
  type(t);
}

void Printer::meta(const MetaEntry& m) {
  add("@");
  add(m.name);
  if (m.hasParams) {
    add("(");
    list(m.params);
    add(")");
  }
  add(" ");
}

void Printer::type(TypeId t) {
  if (t == kNoType) {
    add(kNull);
    return;
  }
  const CType& ct = tree_->type(t);
  switch (ct.kind) {
    case CTypeKind::CTPath:
      for (std::size_t i = 0; i < ct.path.size(); ++i) {
        if (i) add(".");
        add(ct.path[i]);
      }
      if (ct.hasParams) {
        add("<");
        for (std::size_t i = 0; i < ct.params.size(); ++i) {
          if (i) add(", ");
          type(ct.params[i]);
        }
        add(">");
      }
      return;
    case CTypeKind::CTFun: {
      bool named = false;
      for (TypeId a : ct.params)
        if (a != kNoType && tree_->type(a).kind == CTypeKind::CTNamed) named = true;
      // "Void -> R" reads back as one argument of type Void, which the language takes for
      // none; before a function type the parser would take that Void for one of its
      // arguments, so there the empty list is written out.
      const bool returnsFunction = ct.t != kNoType && tree_->type(ct.t).kind == CTypeKind::CTFun;
      if (ct.params.empty() && !returnsFunction) {
        add("Void -> ");
      } else if (named || ct.params.empty()) {
        add("(");
        for (std::size_t i = 0; i < ct.params.size(); ++i) {
          if (i) add(", ");
          TypeId a = ct.params[i];
          if (a != kNoType && tree_->type(a).kind == CTypeKind::CTNamed) {
            type(a);
          } else {
            add("_:");
            type(a);
          }
        }
        add(")->");
      } else {
        for (TypeId a : ct.params) {
          type(a);
          add(" -> ");
        }
      }
      type(ct.t);
      return;
    }
    case CTypeKind::CTAnon: {
      bool anyMeta = false;
      for (const auto& f : ct.fields) anyMeta = anyMeta || f.hasMeta;
      if (anyMeta) {
        // Metadata written before a field in the comma form also applies to the fields
        // after it; the "var" form keeps each field's own list.
        add("{");
        for (const auto& f : ct.fields) {
          add(" ");
          for (const auto& m : f.meta) meta(m);
          add("var ");
          add(f.name);
          add(" : ");
          type(f.t);
          add(";");
        }
        add(" }");
        return;
      }
      add("{");
      for (std::size_t i = 0; i < ct.fields.size(); ++i) {
        add(i ? ", " : " ");
        add(ct.fields[i].name);
        add(" : ");
        type(ct.fields[i].t);
      }
      add(ct.fields.empty() ? "}" : " }");
      return;
    }
    case CTypeKind::CTParent:
      add("(");
      type(ct.t);
      add(")");
      return;
    case CTypeKind::CTOpt:
      add("?");
      type(ct.t);
      return;
    case CTypeKind::CTNamed: {
      // An optional named argument reads back only with the mark before its name, and an
      // argument written without a type has none.
      TypeId inner = ct.t;
      if (inner != kNoType && tree_->type(inner).kind == CTypeKind::CTOpt) {
        add("?");
        inner = tree_->type(inner).t;
      }
      add(ct.name);
      if (inner != kNoType) {
        add(":");
        type(inner);
      }
      return;
    }
  }
}

void Printer::list(std::span<const std::int32_t> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) add(", ");
    enclosed(items[i]);
  }
}

void Printer::block(std::span<const std::int32_t> items, ExprId comprLoop) {
  if (items.empty()) {
    add("{}");
    return;
  }
  tabs_ += '\t';
  add("{\n");
  for (ExprId item : items) {
    add(tabs_);
    bool saved = continued_;
    continued_ = false;
    if (comprLoop != kNoExpr) {
      comprehension(item);
    } else {
      expr(item);
    }
    continued_ = saved;
    add(";\n");
  }
  tabs_.erase(0, 1);
  add("}");
}

void Printer::modifier(Modifier m) {
  if (!m.present()) return;
  add(m.isPublic ? "public " : "private ");
  if (m.f == ModifierField::InlineFunc || m.f == ModifierField::InlineVar || m.f == ModifierField::InlineFinal)
    add("inline ");
}

// Only a constant, a name or a field is called as it stands; every other callee is
// enclosed, also one the parser would read back without.
bool Printer::calleeNeedsParens(ExprId c) const {
  switch (tree_->kind(c)) {
    case ExprKind::EConst:
    case ExprKind::EIdent:
    case ExprKind::EField:
      return false;
    default:
      return true;
  }
}

// True when the text of e ends with a statement that reads on past a following "else"
// unless a ";" stands between them (a bare return, a declaration without a value).
bool Printer::needsSemicolonBeforeElse(ExprId e) const {
  while (e != kNoExpr) {
    switch (tree_->kind(e)) {
      case ExprKind::EReturn:
        if (tree_->child(e) == kNoExpr) return true;
        e = tree_->child(e);
        continue;
      case ExprKind::EVar:
      case ExprKind::EFinal:
        if (tree_->varValue(e) == kNoExpr) return true;
        e = tree_->varValue(e);
        continue;
      case ExprKind::EPackage:
        return tree_->name(e) == kNoName;
      case ExprKind::EBinop:
      case ExprKind::ECoalesce:
        e = tree_->right(e);
        continue;
      case ExprKind::EUnop:
        if (!tree_->unopPrefix(e)) return false;
        e = tree_->child(e);
        continue;
      case ExprKind::EIf:
      case ExprKind::ETernary:
        e = tree_->elseBranch(e) != kNoExpr ? tree_->elseBranch(e) : tree_->thenBranch(e);
        continue;
      case ExprKind::EWhile:
      case ExprKind::EFor:
      case ExprKind::EFunction:
        e = tree_->body(e);
        continue;
      case ExprKind::EThrow:
      case ExprKind::EMeta:
        e = tree_->child(e);
        continue;
      case ExprKind::ETry:
        e = tree_->catchBody(e);
        continue;
      default:
        return false;
    }
  }
  return false;
}

// A function the parser read from an arrow is written back as one: "function(x) return v"
// reads several levels deeper than "x -> v", so a text with many of them nested would no
// longer read back within the nesting limit.
bool Printer::lambda(ExprId e) {
  const Tree& t = *tree_;
  ExprId body = t.body(e);
  if (!t.functionArrow(e) || t.name(e) != kNoName || t.functionRet(e) != kNoType || t.modifier(e).present() ||
      t.functionDynamic(e) || body == kNoExpr || t.kind(body) != ExprKind::EReturn || t.child(body) == kNoExpr ||
      t.isLiteral(body))
    return false;
  auto args = t.functionArgs(e);
  for (const auto& a : args)
    if (a.opt || a.value != kNoExpr || a.name == kNoName || Parser::isStatementWord(t.text(a.name))) return false;
  if (args.size() == 1 && args[0].t == kNoType) {
    name(args[0].name);
  } else {
    add("(");
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i) add(", ");
      name(args[i].name);
      addType(args[i].t);
    }
    add(")");
  }
  add(" -> ");
  expr(t.child(body));
  return true;
}

// A string literal with `$` parts, from the chain of "+" the parser made of it.
void Printer::literal(ExprId e) {
  std::vector<ExprId> parts;
  if (tree_->kind(e) == ExprKind::EBinop && tree_->hasFlag(e, Tree::kInterp)) {
    ExprId node = e;
    for (;;) {
      parts.push_back(tree_->right(node));
      ExprId l = tree_->left(node);
      if (tree_->hasFlag(node, Tree::kInterpFirst) || l == kNoExpr || tree_->kind(l) != ExprKind::EBinop ||
          !tree_->hasFlag(l, Tree::kInterp)) {
        parts.push_back(l);
        break;
      }
      node = l;
    }
    std::reverse(parts.begin(), parts.end());
  } else {
    parts.push_back(e);
  }
  std::string content;
  bool prevLiteral = false;
  bool prevDollarName = false;
  auto literalText = [&](ExprId p) -> const std::string* {
    if (p == kNoExpr || parts.size() < 2 || tree_->kind(p) != ExprKind::EConst) return nullptr;
    Const c = tree_->constant(p);
    if (c.kind != ConstKind::CString || c.s.empty()) return nullptr;
    return &tree_->text(tree_->node(p).a);
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    ExprId p = resolve(parts[i]);
    // Literal text never stands empty or next to other literal text in a chain, and a
    // "$name" part would swallow letters after it: such pieces go back as code.
    if (const std::string* s = literalText(p); s && !prevLiteral && !(prevDollarName && isIdentChar((*s)[0]))) {
      for (char ch : *s) content += ch == '$' ? std::string("$$") : std::string(1, ch);
      prevLiteral = true;
      prevDollarName = false;
      continue;
    }
    prevLiteral = false;
    prevDollarName = false;
    if (p != kNoExpr && tree_->kind(p) == ExprKind::EIdent && !tree_->identFinal(p)) {
      const std::string& name = tree_->text(tree_->name(p));
      const std::string* next = i + 1 < parts.size() ? literalText(resolve(parts[i + 1])) : nullptr;
      // Before letters the name goes in braces, unless it is a statement word, which only
      // "$name" gives as a name (and then the letters came from code of their own).
      if (next && isIdentChar((*next)[0]) && !Parser::isStatementWord(name)) {
        content += "${" + name + "}";
      } else {
        content += "$" + name;
        prevDollarName = true;
      }
      continue;
    }
    if (p != kNoExpr && tree_->kind(p) == ExprKind::EBlock && tree_->items(p).empty()) {
      content += "${}";
      continue;
    }
    // The one part of a literal is the marked node itself: write its own text.
    Printer inner;
    inner.tree_ = tree_;
    inner.standIns_ = standIns_;
    if (p == e) {
      inner.node(p);
    } else {
      inner.expr(p);
    }
    content += "${" + inner.buf_ + "}";
  }
  add(quote(content, false));
}

// An array comprehension: the block the parser made, written back as "[loop]" with the
// pushes of its innermost values taken out again.
void Printer::comprehension(ExprId e) {
  if (e == kNoExpr) {
    add(kNull);
    return;
  }
  switch (tree_->kind(e)) {
    case ExprKind::EFor:
      add("for( ");
      name(tree_->name(e));
      add(" in ");
      expr(tree_->iterated(e));
      add(" ) ");
      comprehension(tree_->body(e));
      return;
    case ExprKind::EWhile:
      whileHead(tree_->cond(e));
      comprehension(tree_->body(e));
      return;
    case ExprKind::EDoWhile:
      add("do ");
      comprehension(tree_->body(e));
      doWhileTail(tree_->cond(e));
      return;
    case ExprKind::EIf:
      if (tree_->elseBranch(e) != kNoExpr) break;
      add("if( ");
      expr(tree_->cond(e));
      add(" ) ");
      comprehension(tree_->thenBranch(e));
      return;
    case ExprKind::EBlock:
      if (tree_->items(e).size() != 1) break;
      block(tree_->items(e), e);
      return;
    case ExprKind::EParent:
      add("(");
      comprehension(tree_->child(e));
      add(")");
      return;
    case ExprKind::ECall:
      if (tree_->items(e).size() == 1) {
        expr(tree_->items(e)[0]);
        return;
      }
      break;
    default:
      break;
  }
  expr(e);
}

ExprId Printer::resolve(ExprId e) const {
  for (auto it = standIns_.rbegin(); it != standIns_.rend(); ++it)
    if (it->first == e) return resolve(it->second);
  return e;
}

// A loop's condition is enclosed by the loop's own text, whether or not the tree holds
// parentheses of its own there.
void Printer::whileHead(ExprId cond) {
  add("while( ");
  expr(cond);
  add(" ) ");
}

void Printer::doWhileTail(ExprId cond) {
  add(" while ( ");
  expr(cond);
  add(" )");
}

// A negative integer followed by an operator would read as a minus applied to all that
// follows; written in hexadecimal it stays one constant (0xFFFFFFFF is -1). Everything
// printed as a left operand is followed by its operator, and so is the end of it.
void Printer::leftOperand(ExprId e) {
  bool saved = continued_;
  continued_ = true;
  expr(e);
  continued_ = saved;
}

// Lists, blocks and fields are closed by their own brackets and separators.
void Printer::enclosed(ExprId e) {
  bool saved = continued_;
  continued_ = false;
  expr(e);
  continued_ = saved;
}

void Printer::expr(ExprId e) {
  e = resolve(e);
  if (e == kNoExpr) {
    add(kNull);
    return;
  }
  if (tree_->isLiteral(e)) {
    // The operators rebalanced into the literal are written before it, outermost first.
    std::vector<ExprId> pending;
    for (ExprId r : tree_->rotations(e)) {
      bool standing = false;
      for (const auto& s : standIns_) standing = standing || s.first == r;
      if (!standing) pending.push_back(r);
    }
    if (!pending.empty()) {
      const Tree& t = *tree_;
      ExprId outer = pending.back();
      const bool prefix = t.kind(outer) != ExprKind::EBinop;
      if (!prefix) {
        leftOperand(t.left(outer));
        add(" ");
        add(opText(t.op(outer)));
        add(" ");
        standIns_.push_back({outer, t.right(outer)});
      } else {
        std::string_view op = opText(t.op(outer));
        add(op);
        if (isIdentChar(op.back())) add(" ");
        standIns_.push_back({outer, t.child(outer)});
      }
      const std::size_t at = buf_.size();
      expr(e);
      // "- -'$a'" must not read back as "--" and "'$a'", as for any prefix operator.
      if (prefix && at < buf_.size() && isOpChar(buf_[at])) buf_.insert(at, 1, ' ');
      standIns_.pop_back();
      return;
    }
    literal(e);
    return;
  }
  node(e);
}

// Every kind of node goes to the writer of its family; a new kind left out of this switch
// is a compiler warning.
void Printer::node(ExprId e) {
  switch (tree_->kind(e)) {
    case ExprKind::EConst:
    case ExprKind::EIdent:
    case ExprKind::EArrayDecl:
    case ExprKind::EObject:
      value(e);
      return;
    case ExprKind::EParent:
    case ExprKind::EField:
    case ExprKind::EBinop:
    case ExprKind::EUnop:
    case ExprKind::ECall:
    case ExprKind::ECoalesce:
    case ExprKind::EArray:
    case ExprKind::ENew:
    case ExprKind::ETernary:
    case ExprKind::ECheckType:
      operation(e);
      return;
    case ExprKind::EBlock:
    case ExprKind::EIf:
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
    case ExprKind::EFor:
    case ExprKind::EBreak:
    case ExprKind::EContinue:
    case ExprKind::EReturn:
    case ExprKind::EThrow:
    case ExprKind::ETry:
      statement(e);
      return;
    case ExprKind::ESwitch:
      switchStatement(e);
      return;
    case ExprKind::EVar:
    case ExprKind::EFinal:
    case ExprKind::EUsing:
    case ExprKind::EImport:
    case ExprKind::EPackage:
    case ExprKind::EMeta:
      declaration(e);
      return;
    case ExprKind::EFunction:
      function(e);
      return;
  }
}

// Constants, names, array and object literals.
void Printer::value(ExprId e) {
  const Tree& t = *tree_;
  switch (t.kind(e)) {
    case ExprKind::EConst: {
      Const c = t.constant(e);
      switch (c.kind) {
        case ConstKind::CInt:
          // The smallest integer has no decimal text of its own: 2147483648 is a float.
          if (c.i == INT32_MIN || (c.i < 0 && continued_)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "0x%X", unsigned(c.i));
            add(buf);
          } else {
            add(std::to_string(c.i));
          }
          break;
        case ConstKind::CFloat:
          add(floatText(c.f));
          break;
        case ConstKind::CString:
          add(quote(c.s, true));
          break;
      }
      return;
    }
    case ExprKind::EIdent:
      name(t.name(e));
      return;
    case ExprKind::EArrayDecl:
      add("[");
      list(t.items(e));
      add("]");
      return;
    case ExprKind::EObject: {
      auto fields = t.objectFields(e);
      if (fields.empty()) {
        add("{}");
        return;
      }
      tabs_ += '\t';
      add("{\n");
      for (const auto& f : fields) {
        add(tabs_);
        if (f.name == kNoName) {
          add(kNull);
        } else if (plainKey(t.text(f.name))) {
          add(t.text(f.name));
        } else {
          add(quote(t.text(f.name), false));
        }
        add(" : ");
        enclosed(f.e);
        add(",\n");
      }
      tabs_.erase(0, 1);
      add("}");
      return;
    }
    default:
      return;
  }
}

// Operators, calls, field and index access, and the parentheses the tree holds.
void Printer::operation(ExprId e) {
  const Tree& t = *tree_;
  switch (t.kind(e)) {
    case ExprKind::EParent:
      add("(");
      expr(t.child(e));
      add(")");
      return;
    case ExprKind::EField:
      leftOperand(t.child(e));
      // "0.b" would read as the number "0." and a name.
      if (t.child(e) != kNoExpr && t.kind(t.child(e)) == ExprKind::EConst &&
          t.constant(t.child(e)).kind != ConstKind::CString)
        add(" ");
      add(".");
      name(t.name(e));
      return;
    case ExprKind::EBinop:
      leftOperand(t.left(e));
      add(" ");
      add(opText(t.op(e)));
      add(" ");
      expr(t.right(e));
      return;
    case ExprKind::EUnop:
      unop(e);
      return;
    case ExprKind::ECall: {
      ExprId callee = t.child(e);
      if (callee == kNoExpr) {
        add(kNull);
      } else if (calleeNeedsParens(callee)) {
        add("(");
        expr(callee);
        add(")");
      } else {
        leftOperand(callee);
      }
      add("(");
      list(t.items(e));
      add(")");
      return;
    }
    case ExprKind::ECoalesce:
      leftOperand(t.left(e));
      add(t.coalesceAssign(e) ? " ?\?= " : " ?? ");
      expr(t.right(e));
      return;
    case ExprKind::EArray:
      leftOperand(t.left(e));
      add("[");
      enclosed(t.right(e));
      add("]");
      return;
    case ExprKind::ENew:
      add("new ");
      name(t.name(e));
      add("(");
      list(t.items(e));
      add(")");
      return;
    case ExprKind::ETernary:
      leftOperand(t.cond(e));
      add(" ? ");
      expr(t.thenBranch(e));
      add(" : ");
      expr(t.elseBranch(e));
      return;
    case ExprKind::ECheckType:
      add("(");
      expr(t.child(e));
      add(" : ");
      type(t.checkType(e));
      add(")");
      return;
    default:
      return;
  }
}

void Printer::unop(ExprId e) {
  const Tree& t = *tree_;
  std::string_view op = opText(t.op(e));
  if (!t.unopPrefix(e)) {
    leftOperand(t.child(e));
    add(op);
    return;
  }
  add(op);
  // The operand of a prefix operator may be followed by the rest of a binary chain
  // (!a < b is (!a) < b), so it is written as a left operand.
  if (isIdentChar(op.back())) {
    add(" ");
    leftOperand(t.child(e));
    return;
  }
  // "- --x" must not read back as "--" and "-x".
  std::size_t at = buf_.size();
  leftOperand(t.child(e));
  if (at < buf_.size() && isOpChar(buf_[at])) buf_.insert(at, 1, ' ');
}

// Blocks, branches, loops and jumps.
void Printer::statement(ExprId e) {
  const Tree& t = *tree_;
  switch (t.kind(e)) {
    case ExprKind::EBlock:
      if (t.hasFlag(e, Tree::kCompr) && t.items(e).size() == 3) {
        add("[");
        comprehension(t.items(e)[1]);
        add("]");
        return;
      }
      // Only an empty text or an empty "${}" make an empty block; inside a tree "{}" would
      // read back as an object.
      if (t.items(e).empty() && e != top_) {
        add("\"${}\"");
        return;
      }
      block(t.items(e));
      return;
    case ExprKind::EIf:
      add("if( ");
      expr(t.cond(e));
      add(" ) ");
      expr(t.thenBranch(e));
      if (t.elseBranch(e) != kNoExpr) {
        add(needsSemicolonBeforeElse(t.thenBranch(e)) ? "; else " : " else ");
        expr(t.elseBranch(e));
      }
      return;
    case ExprKind::EWhile:
      whileHead(t.cond(e));
      expr(t.body(e));
      return;
    case ExprKind::EDoWhile:
      add("do ");
      expr(t.body(e));
      doWhileTail(t.cond(e));
      return;
    case ExprKind::EFor:
      add("for( ");
      name(t.name(e));
      add(" in ");
      expr(t.iterated(e));
      add(" ) ");
      expr(t.body(e));
      return;
    case ExprKind::EBreak:
      add("break");
      return;
    case ExprKind::EContinue:
      add("continue");
      return;
    case ExprKind::EReturn:
      add("return");
      if (t.child(e) != kNoExpr) {
        add(" ");
        expr(t.child(e));
      }
      return;
    case ExprKind::EThrow:
      add("throw ");
      expr(t.child(e));
      return;
    case ExprKind::ETry:
      add("try ");
      expr(t.body(e));
      add(" catch( ");
      name(t.name(e));
      addType(t.tryType(e));
      add(") ");
      expr(t.catchBody(e));
      return;
    default:
      return;
  }
}

void Printer::switchStatement(ExprId e) {
  const Tree& t = *tree_;
  add("switch( ");
  expr(t.cond(e));
  add(") {");
  auto caseBody = [&](ExprId body) {
    // An empty body is written as nothing: "{}" would read back as an object.
    if (body != kNoExpr && t.kind(body) == ExprKind::EBlock && t.items(body).empty()) {
      add("\n");
      return;
    }
    expr(body);
    add(";\n");
  };
  for (const auto& c : t.switchCases(e)) {
    add("case ");
    list(c.values);
    add(": ");
    caseBody(c.expr);
  }
  if (t.switchDefault(e) != kNoExpr) {
    add("default: ");
    caseBody(t.switchDefault(e));
  }
  add("}");
}

// Variables, imports, packages and metadata.
void Printer::declaration(ExprId e) {
  const Tree& t = *tree_;
  switch (t.kind(e)) {
    case ExprKind::EVar:
    case ExprKind::EFinal:
      modifier(t.modifier(e));
      add(t.kind(e) == ExprKind::EVar ? "var " : "final ");
      name(t.name(e));
      if (t.varHasAccessors(e)) {
        add("(");
        name(t.varGetter(e));
        add(", ");
        name(t.varSetter(e));
        add(")");
      }
      addType(t.varType(e));
      if (t.varValue(e) != kNoExpr) {
        add(" = ");
        expr(t.varValue(e));
      }
      return;
    case ExprKind::EUsing:
      add("using ");
      name(t.name(e));
      return;
    case ExprKind::EImport: {
      const ImportInfo& info = t.importInfo(e);
      add("import ");
      for (std::size_t i = 0; i < info.path.size(); ++i) {
        if (i) add(".");
        add(info.path[i]);
      }
      if (info.star) add(".*");
      if (!info.alias.empty()) {
        add(" as ");
        add(info.alias);
      }
      return;
    }
    case ExprKind::EPackage:
      add("package");
      if (t.name(e) != kNoName) {
        add(" ");
        name(t.name(e));
      }
      return;
    case ExprKind::EMeta:
      add("@");
      name(t.name(e));
      if (!t.items(e).empty()) {
        add("(");
        list(t.items(e));
        add(")");
      }
      add(" ");
      expr(t.child(e));
      return;
    default:
      return;
  }
}

void Printer::function(ExprId e) {
  const Tree& t = *tree_;
  if (lambda(e)) return;
  if (t.functionDynamic(e)) add("dynamic ");
  modifier(t.modifier(e));
  add("function");
  if (t.name(e) != kNoName) {
    add(" ");
    name(t.name(e));
  }
  add("(");
  auto args = t.functionArgs(e);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) add(", ");
    if (args[i].opt) add("?");
    name(args[i].name);
    addType(args[i].t);
    if (args[i].value != kNoExpr) {
      add(" = ");
      expr(args[i].value);
    }
  }
  add(")");
  addType(t.functionRet(e));
  add(" ");
  expr(t.body(e));
}

}  // namespace hscriptBase
