#include "hscriptBase/Program.h"

namespace hscriptBase {

Program::Program(std::shared_ptr<const Tree> tree, ExprId root) : tree_(std::move(tree)), root_(root) {
  const Tree& t = *tree_;
  names_.resize(t.nameCount());
  for (std::size_t i = 0; i < names_.size(); ++i) names_[i] = Names::intern(t.text(NameId(i)));
  std::size_t n = t.size();
  nodeSym_.assign(n, kNoSymbol);
  consts_.resize(n);
  declMod_.assign(n, 0);
  caches_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto id = ExprId(i);
    ExprKind k = t.kind(id);
    switch (k) {
      case ExprKind::EConst: {
        Const c = t.constant(id);
        switch (c.kind) {
          case ConstKind::CInt: consts_[i] = runtime::Dynamic(c.i); break;
          case ConstKind::CFloat: consts_[i] = runtime::Dynamic(c.f); break;
          case ConstKind::CString: consts_[i] = runtime::Dynamic(runtime::String(c.s)); break;
        }
        break;
      }
      case ExprKind::EVar:
      case ExprKind::EFinal: declMod_[i] = t.modifier(id).encode(); break;
      default: break;
    }
    NameId name = t.name(id);
    if (name >= 0) nodeSym_[i] = symbol(name);
  }
  // A block passes on the modifier of its first direct declaration.
  for (std::size_t i = 0; i < n; ++i) {
    auto id = ExprId(i);
    if (t.kind(id) != ExprKind::EBlock) continue;
    for (ExprId c : t.items(id)) {
      if (c < 0) continue;
      ExprKind k = t.kind(c);
      if (k == ExprKind::EVar || k == ExprKind::EFinal) {
        declMod_[i] = t.modifier(c).encode();
        break;
      }
    }
  }
}

}  // namespace hscriptBase
