#pragma once
// The one evaluator of the script language: a node, a function body or the top level of
// a file turned, once, into a tree of closures, which the interpreter runs. What a tree
// walk would decide again on every visit (which operands are read in place, which
// arithmetic runs on plain numbers, how a callee is reached) is decided here once. Each
// closure enters its node first (for error positions and traces), passes signals on, and
// reaches the interpreter's overridable operations where the language says so.
//
// Code is made in one of two modes. The usual one takes the fast paths (names read in
// their places, fields of structures in place, arithmetic on plain numbers). The general
// one, for an interpreter whose steps must all go through its overridable operations
// (class mode, or one whose operator table a script reads), finds names through
// resolve(), reads and writes fields through get() and set(), gives every binary
// operator to the table first and makes calls through call() and fcall(). Code of either
// mode is kept apart in the program (Program::CodeKey).
//
// A body that declares its locals only as statements of blocks has a fixed layout: each
// of its own locals (parameters first) sits at a known place past Interp::locals_, so
// its names are read there instead of searched for. Blocks then drop their locals
// however they end, which keeps that layout true at every statement.
//
// Such a body that makes no function value keeps its own locals in slots of the call's
// frame (Interp::frame_) instead of entries on the interpreter's stack: nothing can
// capture them. own() reaches either. A function value captures the scope by name, so a
// body that makes one (captures()) keeps its locals as entries.
//
// The top level of a script is compiled the same way, as a body without parameters
// (program()), so that a loop runs at the same speed wherever it stands. Its locals are
// slots of its frame too, except those that must stay entries on the stack, found by
// name: the ones a function it makes names (the function captures them) and the ones the
// script spells as text (the host may read them by name while it runs). Whatever is
// still in scope when the run ends early (a return, an error) is left on the stack for
// the host to read.
//
// A node evaluated on its own (Interp::expr, run(), assign(), the steps scripts drive
// through InterpAccess) is compiled on demand in the running code's scope, its names
// found by name (node(), assignTo()).
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "hscriptBase/ArgList.h"
#include "hscriptBase/Containers.h"
#include "hscriptBase/ConstantRemainder.h"
#include "hscriptBase/FieldCache.h"
#include "hscriptBase/Interp.h"
#include "hscriptBase/Operators.h"
#include "hscriptBase/ScriptFunction.h"

namespace hscriptBase {

class MethodCache;
class NumberCompiler;

class Compiler {
 public:
  using Code = Program::Compiled;
  // The body of f, a function of p: its value, the return signal taken (as
  // Interp::exprReturn). (general: on the general paths only.)
  static Code body(const Program& p, const ScriptFunction& f, std::uint8_t outer, bool general);
  // The top level of p, its value (or its return's) taken as Interp::exprReturn takes
  // it. A top level that reaches the interpreter's operator table runs on the general
  // paths from the start: the table may take every operator over halfway.
  static Code program(const Program& p, bool general);
  // Node e of p evaluated in the running scope (asBody: as a body, a return giving the
  // value).
  static Code node(const Program& p, ExprId e, std::uint8_t outer, bool asBody, bool general);
  // value stored into target, in the running scope (Interp::assign).
  static Code assignTo(const Program& p, ExprId target, ExprId value, bool general);

 private:
  friend class StoreCompiler;
  friend class DeclarationCompiler;
  friend class CallCompiler;
  friend class NumberCompiler;
  using Step = Program::Step;
  using Truth = std::function<bool(Interp&)>;
  using Num = std::function<Interp::Number(Interp&)>;
  // One operand of a binary operator: a constant or name read in place, or a closure
  // whose value is held in a temporary.
  struct Operand {
    ExprId node = kNoExpr;
    bool leaf = false;
    const runtime::Dynamic* constant = nullptr;  // a constant leaf's value
    Symbol name = kNoSymbol;                     // a named leaf's
    int slot = -1;                               // its place among the own locals (slotOf)
    Code code;
  };

  // An operand of arithmetic on plain numbers: a number
  // constant, an own local or another name read in place, arithmetic below worked out
  // directly, anything else by its closure.
  struct Arith;
  // An element of a plain array read as a number, without running any code: a named
  // container or such an element of one, at a constant or named index.
  struct Element {
    ExprId node = kNoExpr;
    Operand container;  // a name, when no inner element
    std::shared_ptr<const Element> inner;
    Operand index;
  };
  struct NumOperand {
    enum class Kind : std::uint8_t { Local, Const, Name, Nested, Code, Element, Field };
    Kind kind = Kind::Code;
    ExprId node = kNoExpr;
    double constant = 0;
    Symbol name = kNoSymbol;  // a name's, or a field's named value's
    int slot = -1;
    std::shared_ptr<const Arith> nested;
    std::shared_ptr<const Element> element;
    // A field of a named value (Field): the value's node, and the site's cache.
    ExprId object = kNoExpr;
    std::shared_ptr<FieldCache> field;
    Num code;
  };
  // Arithmetic worked out by code made for its operator and operand kinds (see typed()).
  using ArithFn = Interp::Number (*)(Interp&, const Arith&);

  // Arithmetic on plain numbers: + - * / % on two operands.
  struct Arith {
    Op op = Op::Add;
    NumOperand x, y;
    // "% n" by a whole constant other than 0 and -1 (the usual wrap of a counter): taken
    // as the integer remainder when the left operand is a whole Int-sized number.
    std::int32_t divisor = 0;
    // The code for this operator and these operand kinds; constants and own locals are
    // read without entering their nodes, and the last of them read is entered once at
    // the end (last, as a local when lastLocal), which leaves the node entered last as
    // reading each in turn leaves it: no read between can fail.
    ArithFn fn = nullptr;
    ExprId last = kNoExpr;
    bool lastLocal = false;
    ConstantRemainder remainder;  // by divisor
  };
  // A condition: a comparison decided by code made for its operator and its operands'
  // kinds (leaves read in place, arithmetic on plain numbers), else its closure.
  struct Cond;
  using CondFn = bool (*)(Interp&, const Cond&);
  struct Cond {
    ExprId node = kNoExpr;
    Op op = Op::Eq;
    Operand a, b;     // a comparison's operands
    NumOperand x, y;  // the same as numbers, when both are (numbersAs)
    CondFn fn = nullptr;
    Code value;     // a plain value tested by the truth rule
    Truth general;  // any other condition
  };
  // The kinds of leaf a comparison reads in place: an own local, a constant, another name.
  enum class LeafKind : std::uint8_t { Local, Const, Name };
  template <LeafKind K>
  static const runtime::Dynamic* leafAs(Interp& in, const Operand& o) {
    if constexpr (K == LeafKind::Const) return o.constant;
    if constexpr (K == LeafKind::Local) return &own(in, o.slot, o.name)->r;
    return readName(in, o.node, o.name, o.slot);
  }

  explicit Compiler(const Program& p);
  // The arithmetic and conditions of this compiler.
  NumberCompiler numbers();

  // The value of e (outer: the modifier the enclosing construct passes).
  Code value(ExprId e, std::uint8_t outer);
  // The same where the value is not used (a statement of a block, a loop's body): stores
  // then skip handing back a copy of what they stored. Arithmetic stored in an own local
  // is also described in *fast, when given, for the block to run in place.
  struct LocalArith;
  Code statement(ExprId e, std::uint8_t outer, LocalArith* fast = nullptr);
  // A binary operator on the usual paths (enters: sets the node first).
  Code binop(ExprId e, bool enters);
  // A remainder by a whole constant, of operands a and b made for e; null for others.
  Code remainderByConstant(ExprId e, bool enters, const Operand& a, const Operand& b);
  // Arithmetic stored in an own local of a plain frame (`x = x * 0.5 + y`), the usual
  // statement of a loop's body: a block runs it in place rather than through its closure.
  struct LocalArith {
    ExprId node = kNoExpr, value = kNoExpr;
    int slot = -1;
    Arith number;  // its code unset: not such a statement
  };
  // A block's statements, each run in place when it can be.
  struct Statements {
    std::vector<Code> code;
    std::vector<LocalArith> fast;  // by statement; in place when its number code is set
    // False when a statement stopped the run (a return, a break, an error).
    bool run(Interp& in) const {
      for (std::size_t k = 0; k < code.size(); ++k) {
        if (fast[k].number.fn && runLocalArith(in, fast[k])) continue;
        code[k](in);
        if (in.sig_ != Stop::None) [[unlikely]]
          return false;
      }
      return true;
    }
  };
  // Runs it when the slot and the numbers are plain; false leaves it to its closure, with
  // nothing changed but the node entered.
  static bool runLocalArith(Interp& in, const LocalArith& s);
  Code arrayRead(ExprId e);
  Code unary(ExprId e);         // ! - ~ and casts
  Code object(ExprId e);        // a structure literal
  Code arrayLiteral(ExprId e);  // a map's too
  Code block(ExprId e, bool used);
  Code ifOf(ExprId e, bool used);
  Code switchOf(ExprId e, bool used);
  Code var(ExprId e, std::uint8_t outer);
  // A for loop over "a...b" whose variable is the frame slot given.
  Code range(ExprId e, ExprId interval, int slot, Code loopBody);
  // A loop's variable in a frame slot goes out of scope, but by a return (which keeps it
  // as a call keeps its locals until it ends).
  static void leaveLoop(Interp& in, FrameSlot& variable);
  // The kinds value() hands on.
  Code name(ExprId e);
  Code field(ExprId e);
  Code returnOf(ExprId e);
  Code whileOf(ExprId e);
  Code doWhileOf(ExprId e);
  Code forOf(ExprId e);
  Code unop(ExprId e);
  Code arithmetic(ExprId e);
  Code coalesce(ExprId e);
  Code throwOf(ExprId e);
  Code tryOf(ExprId e);
  Code construction(ExprId e);  // new
  // A map literal's pairs, keys and values in order.
  Code mapLiteral(ExprId e);
  // A binary operator on the general paths: a table entry a script replaced first.
  Code generalBinop(ExprId e);
  Code logical(ExprId e, bool enters);  // || and &&
  // Whether e is read in place as an operand: a constant, or a name but on the general
  // paths.
  bool leaf(ExprId e) const;
  // Whether e is a key pair of a map literal.
  bool isPair(ExprId e) const;
  // The operands of a binary operator: leaves read in place (see operands()).
  void operands(ExprId e, Operand& a, Operand& b);
  // Completes an operand whose node and leaf mark are set.
  void fill(Operand& o);
  // The container and index of an EArray node: a constant or named index, and a named
  // container with it, read in place (when inPlace: nothing runs between the reads and
  // their use), anything else by its closure.
  void elementOperands(ExprId element, bool inPlace, Operand& container, Operand& index);
  // The place of the own local a name means here; kOuter when, in a fixed layout, it
  // means none; -1 without a fixed layout.
  static constexpr int kOuter = -2;
  int slotOf(Symbol name) const;
  // Whether e declares a local of the scope it runs in.
  bool declaresHere(ExprId e) const;
  // After a statement of a block: the local it declares, if any, comes into scope.
  void declares(ExprId item);
  // Whether every declaration under e is a statement of a block (inBlock: e is one).
  bool declaresInBlocksOnly(ExprId e, bool inBlock) const;
  static const runtime::Dynamic* fetch(Interp& in, const Operand& o, runtime::Dynamic& temp) {
    if (o.constant) {
      enter(in, o.node);
      return o.constant;
    }
    if (o.leaf) return readName(in, o.node, o.name, o.slot);
    temp = o.code(in);
    return &temp;
  }
  // Both operands, the left first; nulls when a signal stopped it.
  struct Both {
    const runtime::Dynamic* x;
    const runtime::Dynamic* y;
  };
  static Both fetchBoth(Interp& in, const Operand& a, const Operand& b, runtime::Dynamic& ta, runtime::Dynamic& tb) {
    const runtime::Dynamic* x = fetch(in, a, ta);
    if (in.sig_ != Stop::None) [[unlikely]]
      return {nullptr, nullptr};
    const runtime::Dynamic* y = fetch(in, b, tb);
    if (in.sig_ != Stop::None) [[unlikely]]
      return {nullptr, nullptr};
    return {x, y};
  }
  static Interp::Number compute(Interp& in, const Arith& a) {
    if (a.fn) return a.fn(in, a);
    return computeEach(in, a);
  }
  // Each operand in turn, by its kind.
  static Interp::Number computeEach(Interp& in, const Arith& a) {
    Interp::Number x = number(in, a.x);
    if (!x.ok) return x;
    if (a.divisor) return remainderOf(in, a, x.value);
    Interp::Number y = number(in, a.y);
    if (!y.ok) return y;
    return {Operators::arithmetic(a.op, x.value, y.value), true};
  }
  // x % a.divisor, entering the divisor's node: the integer remainder when x is a whole
  // Int-sized number, else the general operator.
  static Interp::Number remainderOf(Interp& in, const Arith& a, double x) {
    in.cur_ = a.y.node;
    if (x >= -2147483648.0 && x < 2147483648.0) {
      auto xi = std::int32_t(x);
      // (+0.0: a zero remainder of a negative dividend is the Int 0, as fmod's -0 boxes.)
      if (xi == x) return {double(a.remainder.of(xi)) + 0.0, true};
    }
    return {Operators::arithmetic(Op::Mod, x, double(a.divisor)), true};
  }
  static bool test(Interp& in, const Cond& c) {
    if (c.fn) return c.fn(in, c);
    if (c.value) {
      runtime::Dynamic v = c.value(in);
      return Operators::isTrue(v);
    }
    return c.general(in);
  }
  // A name's value in place: an own local, a local found by name, a global.
  static const runtime::Dynamic* readName(Interp& in, ExprId e, Symbol name, int slot) {
    enter(in, e);
    if (slot >= 0) return &own(in, slot, name)->r;
    if (LocalEntry* l = local(in, name, slot)) return &l->r;
    return in.globalSlot(e, name);
  }
  static Interp::Number number(Interp& in, const NumOperand& o) {
    // Tested by how often each kind comes (a jump table costs more than these few tests).
    using Kind = NumOperand::Kind;
    if (o.kind == Kind::Local) {
      enter(in, o.node);
      const runtime::Dynamic& v = own(in, o.slot, o.name)->r;
      if (!v.isNumber()) return {0, false};
      return {Operators::num(v), true};
    }
    if (o.kind == Kind::Const) {
      in.cur_ = o.node;
      return {o.constant, true};
    }
    if (o.kind == Kind::Nested) return compute(in, *o.nested);
    if (o.kind == Kind::Name) {
      const runtime::Dynamic* v = readName(in, o.node, o.name, o.slot);
      if (!v->isNumber()) return {0, false};
      return {Operators::num(*v), true};
    }
    if (o.kind == Kind::Element) {
      const runtime::Dynamic* v = place(in, *o.element);
      if (!v || !v->isNumber()) return {0, false};
      return {Operators::num(*v), true};
    }
    if (o.kind == Kind::Field) return fieldAs(in, o);
    return o.code(in);
  }
  // A field of a named value as a number: a structure's field,
  // or an engine object's plain data member (properties may run code to read one). (Out
  // of line: the element and arithmetic code that inlines number() stays small.)
  [[gnu::noinline]] static Interp::Number fieldAs(Interp& in, const NumOperand& o);
  // The item an element names in a plain array, entering the nodes as the element read
  // does; null for anything else (which the general rules then read).
  static const runtime::Dynamic* place(Interp& in, const Element& el) {
    enter(in, el.node);
    const runtime::Dynamic* c;
    if (el.inner) {
      c = place(in, *el.inner);
      if (!c) return nullptr;
    } else {
      c = readName(in, el.container.node, el.container.name, el.container.slot);
    }
    runtime::Dynamic unused;
    const runtime::Dynamic* i = fetch(in, el.index, unused);
    return Containers::item(*c, *i);
  }
  // An operand of a known kind read as a number (typed()).
  template <NumOperand::Kind K>
  static Interp::Number operandAs(Interp& in, const NumOperand& o) {
    using Kind = NumOperand::Kind;
    if constexpr (K == Kind::Local) {
      const runtime::Dynamic& v = own(in, o.slot, o.name)->r;
      if (v.isInt()) return {double(v.asInt()), true};
      if (v.isFloat()) return {v.asFloat(), true};
      return {0, false};
    } else if constexpr (K == Kind::Const) {
      return {o.constant, true};
    } else if constexpr (K == Kind::Nested) {
      return o.nested->fn(in, *o.nested);
    } else if constexpr (K == Kind::Element) {
      const runtime::Dynamic* v = place(in, *o.element);
      if (!v || !v->isNumber()) return {0, false};
      return {Operators::num(*v), true};
    } else {
      return number(in, o);
    }
  }
  // The own local at a place of the fixed layout (which debug builds check): a slot of
  // the call's frame, or an entry on the stack.
  static LocalEntry* own(Interp& in, int slot, Symbol name) {
    if (in.frame_) {
      assert(in.frame_[slot].sym == name);
      return &in.frame_[slot].entry;
    }
    std::size_t at = in.locals_ + std::size_t(slot);
    assert(at < in.stack_.size() && in.stack_[at].sym == name);
    return in.stack_[at].entry.get();
  }
  // A body makes a function value of node e, which captures the scope by name: its
  // locals need entries (at the top level, only the ones e names).
  void captures(ExprId e);
  // At the top level: whether a local of this name is kept as an entry on the stack.
  bool named(Symbol name) const { return topLevel_ && named_.count(name) != 0; }
  void grew(std::size_t size) {
    if (size > frameSize_) frameSize_ = size;
  }

  // The parameters of a call bound as the body begins (from Interp::callArgs_): slots of a
  // frame on the C++ stack, or entries on the interpreter's stack.
  struct Layout {
    bool plain = false;
    std::size_t size = 0;  // the frame's slots
    std::vector<Symbol> params;
  };
  // (room: the frame's slots, on the C++ stack of the body's closure, see kFrame.)
  class Frame {
   public:
    Frame(Interp& in, const Layout& layout, void* room) : in_(in) {
      if (!layout.plain) [[unlikely]] {
        entries(in, layout);
        return;
      }
      size_ = layout.size;
      slots_ = static_cast<FrameSlot*>(room);
      // The parameters' slots made holding the arguments, the rest empty.
      runtime::Args args = in.callArgs_;
      std::size_t n = layout.params.size();
      const Symbol* names = layout.params.data();
      if (in.callArgsOwned_)
        for (std::size_t i = 0; i < n; ++i)
          new (slots_ + i) FrameSlot(names[i], std::move(const_cast<runtime::Dynamic&>(args[i])));
      else
        for (std::size_t i = 0; i < n; ++i) new (slots_ + i) FrameSlot(names[i], args[i]);
      for (std::size_t i = n; i < size_; ++i) new (slots_ + i) FrameSlot();
      in.frame_ = slots_;
      in.frameSize_ = std::uint32_t(size_);
    }
    ~Frame() {
      if (!slots_) return;
      in_.frame_ = nullptr;
      in_.frameSize_ = 0;
      for (std::size_t i = 0; i < size_; ++i) slots_[i].~FrameSlot();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    static void entries(Interp& in, const Layout& layout);
    Interp& in_;
    FrameSlot* slots_ = nullptr;
    std::size_t size_ = 0;
  };
  // A body as Program keeps it: its frame made from Interp::callArgs_ around the body
  // proper, which a call site that knows its callee runs on a frame it filled itself.
  struct Body {
    std::shared_ptr<const Layout> layout;
    Code inner;
    // A body that only returns a value: that value's code and the node it enters first.
    Code result;
    ExprId resultAt = kNoExpr;
    // That value when it is arithmetic on the parameters and constants (which reads
    // nothing that runs code): worked out in place by a direct call.
    std::shared_ptr<const Arith> arith;
    ExprId arithAt = kNoExpr;
    runtime::Dynamic operator()(Interp& in) const;
  };
  // The body e (of a function with layout's parameters), compiled with the settings made
  // (plain_, slots_), without its frame. (The layout's size is filled in once compiled.)
  Code bodyOf(ExprId e, std::uint8_t outer, const Layout& layout);
  // The local a name means in the current scope, or null. In a fixed layout a name that
  // is no own local can only be one the function value captured.
  static LocalEntry* local(Interp& in, Symbol name, int slot) {
    if (slot >= 0) return own(in, slot, name);
    const LocalSlot* bottom = in.stack_.data() + in.base_;
    const LocalSlot* at = in.stack_.data() + (slot == kOuter ? in.locals_ : in.stack_.size());
    while (at > bottom) {
      --at;
      if (at->sym == name) return at->entry.get();
    }
    return nullptr;
  }
  // Runs code into out; false when a signal stopped it (its value is then not used).
  static bool run(Interp& in, const Code& code, runtime::Dynamic& out) {
    out = code(in);
    return in.sig_ == Stop::None;
  }
  static void enter(Interp& in, ExprId e) {
    in.cur_ = e;
    in.curProgram_ = in.ctx_;
  }

  const Program& p_;
  const Program::Step* steps_;
  const runtime::Dynamic* consts_;
  const std::int32_t* lists_;
  // The own locals in scope, by place; used only when slots_ (a fixed layout).
  std::vector<Symbol> scope_;
  bool slots_ = false;
  // The own locals live in the call's frame (slots_ and no function value made); its size.
  bool plain_ = false;
  bool captures_ = false;
  // Made on the general paths only (see the head of this file).
  bool general_ = false;
  std::size_t frameSize_ = 0;
  // Compiling a top level: the names of the locals kept as entries (see named()), and
  // every name the function values it makes hold.
  bool topLevel_ = false;
  std::unordered_set<Symbol> named_, reached_;
  // Set by bodyOf for a body that only returns a value (Body::result, Body::arith).
  Code result_;
  ExprId resultAt_ = kNoExpr;
  std::shared_ptr<const Arith> resultArith_;
  ExprId resultArithAt_ = kNoExpr;
  // The value a body returns, noted as its result (and as arithmetic when it is such).
  void noteResult(Code result, ExprId at, ExprId value);
  static bool pure(const Arith& a);
};

}  // namespace hscriptBase
