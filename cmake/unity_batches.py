#!/usr/bin/env python3
"""Puts the C++ sources of each target into unity batches that can share a
translation unit (cmake/KelnUnityBuild.cmake calls this when it configures).

Usage: unity_batches.py <targets file> <output file> <files a batch> <bytes a batch> <source root>

The targets file has one line a target: its name, then its sources, separated
by tabs. The output is CMake: for each target, a list of "<source>|<group>"
for the sources that join a batch (keln_unity_<target>); the others compile
on their own.

One translation unit holds each batch's files one after the other, so what a
file declares at namespace scope, anonymous namespaces too, and what its
headers declare meet the files after it. Files share a batch only where no
name can mean anything else there:

  - No file declares a name at namespace scope (any namespace, anonymous or
    named: functions, variables, constants, types, aliases, enumerators, and
    the classes test macros like TEST(Suite, Case) define) that another
    file of the batch declares or merely mentions, except an alias or
    using-declaration both spell the same way. Names are compared bare, so
    overloads of one name stay apart too.
  - No file mentions a name (or macro) that a header of the tree declares
    which only another file of the batch includes.
  - Every using-directive at namespace scope of an earlier file (using
    namespace x; other than the literals namespaces) is one the later file
    has too, so it sees no names it would not see alone.
  - A file that defines or undefines macros, or includes a header whose
    macros would meet the later files (X11's None, Bool, Status...; the
    kernel's headers), compiles alone, as does one where a class outside
    the file's anonymous namespace has a base or field from inside it (g++
    warns of that in any file but the one it compiles), and one this
    scanner cannot read to the end (unbalanced brackets).

The names are read by a small lexer over the clang-formatted source
(comments, strings and preprocessor lines removed), which over-counts rather
than misses: a declaration it cannot name counts every name in it. Headers
are found by the path their include spells, beside the file or anywhere in
the tree.
"""
import os
import re
import sys

# Headers whose macros would leak into the files after the one including them.
LEAKY_HEADERS = re.compile(r"^(X11/|linux/|asm/|scsi/|termios\.h$|syslog\.h$)")

# GoogleTest's macros that define the class <Suite>_<Case>_Test, whichever
# of them names it.
GTEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "FRIEND_TEST"}

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq final override __attribute__ __extension__ __declspec
""".split())

# One token of C++ at a time: preprocessor lines (with their continuation
# lines), comments, literals (string literals become "", character literals
# 0; a digit separator stays in its number), identifiers, punctuation.
TOKEN = re.compile(r"""
    (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delimiter>[^()\\ ]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<number>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<ws>\s+)
  | (?P<punct>::|->\*?|\.\.\.|<<=|>>=|<=>|==|!=|<=|>=|&&|\|\||<<|\+\+|--|[-+*/%&|^]=|.)
""", re.VERBOSE | re.MULTILINE | re.DOTALL)


def lex(text):
    """The tokens of a source, without comments and preprocessor lines, and
    the preprocessor lines."""
    toks = []
    directives = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("ident", "number", "punct"):
            toks.append(m.group(kind))
        elif kind in ("string", "raw"):
            toks.append('""')
        elif kind == "char":
            toks.append("0")
        elif kind == "directive":
            directives.append(re.sub(r"/\*.*?\*/|//.*", " ", m.group(kind).replace("\\\n", " "),
                                     flags=re.DOTALL))
    return toks, directives


class Unreadable(Exception):
    pass


def is_ident(tok):
    return bool(tok) and (tok[0].isalpha() or tok[0] == "_")


def closing(toks, i, open_, close):
    """The index after the bracket that closes the one at toks[i]."""
    depth = 0
    n = len(toks)
    while i < n:
        if toks[i] == open_:
            depth += 1
        elif toks[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise Unreadable("unbalanced " + open_)


def skip_angles(toks, i):
    """toks[i] is '<' of a template's parameter or argument list."""
    depth = 0
    n = len(toks)
    while i < n:
        t = toks[i]
        if t in "([{":
            i = closing(toks, i, t, {"(": ")", "[": "]", "{": "}"}[t])
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
        elif t == ">>":
            depth -= 2
        elif t == ";":
            raise Unreadable("unbalanced <")
        i += 1
        if depth <= 0:
            return i
    raise Unreadable("unbalanced <")


class File:
    def __init__(self, path):
        self.path = path
        self.names = set()
        self.same = {}
        self.idents = set()
        self.directives = set()
        self.alone = None
        # Names of the anonymous namespaces, and what classes outside them
        # are built from.
        self.anonymous = 0
        self.anonymous_names = set()
        self.outside_uses = set()
        # The headers it includes ("x.h" or <x.h>, as written), the macros
        # it defines, and what its project headers declare (Headers.see).
        self.includes = []
        self.macros = set()
        self.seen = set()
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as e:
            self.alone = "cannot be read (%s)" % e
            return
        toks, directives = lex(text)
        for d in directives:
            m = re.match(r"#\s*(\w+)\s*(.*)", d)
            if not m:
                continue
            word, rest = m.group(1), m.group(2).strip()
            if word in ("define", "undef"):
                self.alone = "defines macros"
                self.macros.update(re.findall(r"^\w+", rest)[:1])
            elif word == "include":
                header = rest.strip('<>"')
                self.includes.append((rest[:1], header))
                if LEAKY_HEADERS.match(header):
                    self.alone = "includes <%s>, whose macros would meet later files" % header
        self.idents = {t for t in toks if is_ident(t)}
        try:
            self.scope(toks, 0, top=True)
        except (Unreadable, IndexError, ValueError) as e:
            self.alone = "cannot be read to the end (%s)" % e
            return
        if not self.alone and self.anonymous_names & self.outside_uses:
            # g++ warns of such a class (-Wsubobject-linkage) in any file
            # but the one it compiles, which in a batch is the batch.
            self.alone = ("a class outside its anonymous namespace is built on %s inside it"
                          % sorted(self.anonymous_names & self.outside_uses)[0])

    def scope(self, toks, i, top=False):
        """Reads a namespace's body from toks[i] to its closing brace; returns
        the index after it."""
        n = len(toks)
        while i < n:
            t = toks[i]
            if t == "}":
                if top:
                    raise Unreadable("unbalanced }")
                return i + 1
            if t == ";":
                i += 1
            elif t == "namespace" or (t == "inline" and i + 1 < n and toks[i + 1] == "namespace"):
                i = self.namespace(toks, i + (2 if t == "inline" else 1))
            elif t == "extern" and i + 2 < n and toks[i + 1] == '""' and toks[i + 2] == "{":
                i = self.scope(toks, i + 3)
            else:
                i = self.declaration(toks, i)
        if not top:
            raise Unreadable("unbalanced {")
        return i

    def namespace(self, toks, i):
        name = []
        while i < len(toks) and (is_ident(toks[i]) or toks[i] == "::"):
            if is_ident(toks[i]) and toks[i] != "inline":
                name.append(toks[i])
            i += 1
        if toks[i] == "=":
            # An alias may be declared again for the same namespace.
            end = toks.index(";", i)
            self.same_as(name[-1], toks[i + 1:end])
            return end + 1
        if toks[i] != "{":
            raise Unreadable("namespace without a body")
        if name:
            return self.scope(toks, i + 1)
        before = self.names | self.same.keys()
        self.anonymous += 1
        i = self.scope(toks, i + 1)
        self.anonymous -= 1
        self.anonymous_names |= (self.names | self.same.keys()) - before
        return i

    def declaration(self, toks, i):
        """Reads one declaration at namespace scope; returns the index after it."""
        n = len(toks)
        while toks[i] == "[" and i + 1 < n and toks[i + 1] == "[":
            i = closing(toks, i, "[", "]")  # an attribute
        t = toks[i]
        if t == "using":
            end = toks.index(";", i)
            words = toks[i + 1:end]
            if words and words[0] == "namespace":
                if not words[-1].endswith("literals"):
                    self.directives.add("".join(words[1:]))
            elif "=" in words:
                # An alias may be declared again as the same type.
                self.same_as(words[0], words[words.index("=") + 1:])
            elif words:
                # So may a using-declaration.
                self.same_as(words[-1], words)
            return end + 1
        if t == "template":
            i += 1
            if toks[i] == "<":
                i = skip_angles(toks, i)
            return self.declaration(toks, i)
        if t == "static_assert":
            i = closing(toks, i + 1, "(", ")")
            return i + 1 if i < n and toks[i] == ";" else i
        if (is_ident(t) and t.upper() == t and any(ch.isalpha() for ch in t) and i + 1 < n
                and toks[i + 1] == "("):
            # A macro at namespace scope: TEST(Suite, Case) and its kind
            # define the class Suite_Case_Test.
            end = closing(toks, i + 1, "(", ")")
            args = [[]]
            depth = 0
            for a in toks[i + 2:end - 1]:
                if a in "([{<":
                    depth += 1
                elif a in ")]}>":
                    depth -= 1
                if a == "," and depth == 0:
                    args.append([])
                else:
                    args[-1].append(a)
            if t in GTEST_MACROS:
                self.names.add("_".join("".join(a) for a in args[:2]))
                if not self.anonymous:
                    self.outside_uses.update(args[0])  # TEST_F's fixture is its base
            else:
                # Whatever else a macro defines may be named from its
                # arguments or be the same for every use: two files using it
                # at namespace scope stay apart.
                self.names.add(t)
                self.names.update(a for a in toks[i + 2:end - 1]
                                  if is_ident(a) and a not in KEYWORDS)
            i = end
            if i < n and toks[i] == "{":
                return closing(toks, i, "{", "}")
            if i < n and toks[i] == ";":
                return i + 1
            return i
        start = i
        while i < n:
            t = toks[i]
            if t == ";":
                self.declarators(toks[start:i], body=False)
                return i + 1
            if t in "([":
                i = closing(toks, i, t, ")" if t == "(" else "]")
                continue
            if t == "{":
                head = toks[start:i]
                after = closing(toks, i, "{", "}")
                top = top_level(head)
                kind = next((w for w in top if w in ("class", "struct", "union", "enum")), None)
                if self.function_head(head):
                    self.declarators(head, body=True)
                    return after
                if kind and not assigns(top):
                    self.class_head(top, kind)
                    if not self.anonymous:
                        self.outside_uses.update(t for t in head if is_ident(t))
                        self.outside_uses.update(members(toks[i + 1:after - 1]))
                    if kind == "enum" and "class" not in top and "struct" not in top:
                        self.enumerators(toks[i + 1:after - 1])
                    # Objects of the new type may follow: struct {...} kTable[] = ...;
                    if after < n and toks[after] == ";":
                        return after + 1
                    start = after
                    i = after
                    continue
                # A braced initializer: more declarators may follow.
                i = after
                continue
            i += 1
        raise Unreadable("declaration without an end")

    @staticmethod
    def function_head(head):
        """Whether a head before '{' declares a function: a parameter list at
        its top level before any '='."""
        depth = 0
        prev = None
        for t in head:
            if t == "=" and depth == 0 and prev != "operator":
                return False
            if t == "(" and depth == 0 and prev != "operator":
                return True
            prev = t
            if t in "([{":
                depth += 1
            elif t in ")]}":
                depth -= 1
        return False

    def class_head(self, top, kind):
        idx = top.index(kind)
        words = []
        for t in top[idx + 1:]:
            if t == ":":
                break
            if t not in ("class", "struct", "final", "alignas", "__attribute__"):
                words.append(t)
        if "::" in words or "<" in words:
            # A class declared elsewhere, or a specialisation: the same one
            # may not be defined twice.
            self.names.add("".join(words))
        else:
            self.names.update(w for w in words[:1] if is_ident(w))
        self.declarators(top[:idx], body=False)

    def enumerators(self, body):
        expect = True
        depth = 0
        for t in body:
            if t in "([{":
                depth += 1
            elif t in ")]}":
                depth -= 1
            elif depth == 0 and t == ",":
                expect = True
            elif depth == 0 and expect and is_ident(t):
                self.names.add(t)
                expect = False

    def declarators(self, head, body):
        """The names a declaration declares: for each declarator, the last
        unqualified identifier before its parameter list, initializer, array
        bound or bit width. A function's body or a variable's initializer
        makes it a definition; a declaration alone may be repeated."""
        if not head:
            return
        parts = [[]]
        depth = 0
        angles = 0
        initializer = False
        prev = None
        for t in head:
            if t in "([{":
                depth += 1
            elif t in ")]}":
                depth -= 1
            elif depth == 0 and not initializer:
                if t == "<" and prev is not None and is_ident(prev) and prev != "operator":
                    angles += 1
                elif t == ">" and angles:
                    angles -= 1
                elif t == ">>" and angles:
                    angles = max(0, angles - 2)
                elif t == "=" and not angles and prev != "operator":
                    initializer = True
            if t == "," and depth == 0 and not angles:
                parts.append([])
                initializer = False
            else:
                parts[-1].append(t)
            prev = t
        if body:
            parts = parts[:1]
        for number, part in enumerate(parts):
            name = self.declarator_name(part)
            if name is None:
                # Unsure what is declared: every unqualified name of it counts.
                self.names.update(t for t in part if is_ident(t) and t not in KEYWORDS)
            elif name == "":
                continue  # a qualified name: defined where it was declared
            elif body or assigns(top_level(part)) or "{" in part:
                self.names.add(name)
            elif "extern" in head:
                # extern int x; may be repeated, the same.
                self.same_as(name, part if number else head)
            else:
                self.names.add(name)

    @staticmethod
    def declarator_name(part):
        name = None
        depth = 0
        i = 0
        while i < len(part):
            t = part[i]
            if t == "operator":
                if i > 0 and part[i - 1] == "::":
                    return ""
                symbol = []
                j = i + 1
                while j < len(part) and part[j] != "(":
                    symbol.append(part[j])
                    j += 1
                if part[j:j + 2] == ["(", ")"] and not symbol:
                    symbol = ["()"]
                return "operator" + "".join(symbol)
            if t in "([{" and depth == 0 and name is not None:
                break
            if t in "([{":
                depth += 1
            elif t in ")]}":
                depth -= 1
            elif depth == 0 and t in ("=", ":"):
                break
            elif depth == 0 and t == "<" and i > 0 and is_ident(part[i - 1]):
                try:
                    i = skip_angles(part, i)
                except Unreadable:
                    i += 1
                continue
            elif is_ident(t) and t not in KEYWORDS:
                qualified = i > 0 and part[i - 1] in ("::", "~")
                scoping = i + 1 < len(part) and part[i + 1] == "::"
                if depth == 0 and not scoping:
                    name = "" if qualified else t
                elif depth > 0 and name is None and i > 0 and part[i - 1] in ("*", "&"):
                    name = t  # a pointer to function: void (*name)(int)
            i += 1
        return name

    def same_as(self, name, denotation):
        """A name whose declaration may be repeated if it says the same."""
        if not is_ident(name):
            return
        text = " ".join(denotation)
        if self.same.get(name, text) != text:
            self.names.add(name)
        self.same[name] = text

    def may_follow(self, batch):
        """Whether this file may come after the files of a batch in one
        translation unit without a name meaning anything else in any of them."""
        # The earlier files' using-directives bring in nothing this file does
        # not bring in itself.
        return batch.directives <= self.directives and all(
            self.may_share(other) and other.may_share(self) for other in batch.members)

    def may_share(self, other):
        """Whether no name this file declares can be found where the other
        file means something else."""
        if self.names & (other.idents | other.names):
            return False
        # Nor a name (or macro) of a header of the tree that only this file
        # includes.
        if (self.seen - other.seen) & other.idents:
            return False
        # An alias or using-declaration the other file mentions, it declares
        # the same way itself.
        return all(other.same.get(k) == v for k, v in self.same.items() if k in other.idents)


def members(body):
    """The identifiers of a class body outside its member functions' bodies:
    its fields' types among them."""
    depth = 0
    result = set()
    for t in body:
        if t == "{":
            depth += 1
        elif t == "}":
            depth -= 1
        elif depth == 0 and is_ident(t):
            result.add(t)
    return result


def assigns(top):
    """Whether tokens hold an initializer's '=' (not operator=)."""
    return any(t == "=" and (i == 0 or top[i - 1] != "operator") for i, t in enumerate(top))


def top_level(head):
    """The tokens of a head outside brackets."""
    depth = 0
    result = []
    for t in head:
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        elif depth == 0:
            result.append(t)
    return result


def batches(files, per_batch, bytes_per_batch, sizes):
    """Greedy, in the target's order: each file goes to the first batch it may
    follow, or starts a new one. Returns the batch number of each source that
    shares one."""
    open_batches = []
    for f in files:
        if f.alone:
            continue
        placed = next((b for b in open_batches
                       if len(b.members) < per_batch and b.size + sizes[f.path] <= bytes_per_batch
                       and f.may_follow(b)), None)
        if placed is None:
            placed = Batch()
            open_batches.append(placed)
        placed.add(f, sizes[f.path])
    result = {}
    for number, b in enumerate(open_batches):
        if len(b.members) > 1:
            for f in b.members:
                result[f.path] = number
    return result


class Batch:
    """The files of one batch so far, in their order."""

    def __init__(self):
        self.directives = set()
        self.members = []
        self.size = 0

    def add(self, f, size):
        self.directives |= f.directives
        self.members.append(f)
        self.size += size


class Headers:
    """The tree's own headers, what each declares at namespace scope, and
    what each source sees of them through its includes."""

    def __init__(self, root):
        self.files = {}
        self.by_tail = {}
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            for name in names:
                if name.endswith((".h", ".hpp")):
                    path = os.path.join(folder, name)
                    self.by_tail.setdefault(name, []).append(path)

    def header(self, path):
        if path not in self.files:
            self.files[path] = File(path)
        return self.files[path]

    def resolve(self, includer, kind, written):
        """The headers of the tree an include may mean: beside the includer
        for "x.h", else every header whose path ends in what is written."""
        if kind == '"':
            beside = os.path.normpath(os.path.join(os.path.dirname(includer), written))
            if os.path.isfile(beside):
                return [beside]
        tail = "/" + written.lstrip("./")
        return [p for p in self.by_tail.get(os.path.basename(written), []) if p.endswith(tail)]

    def reached(self, f):
        """The headers of the tree f includes, directly or through others."""
        todo = [h for kind, w in f.includes for h in self.resolve(f.path, kind, w)]
        found = set()
        while todo:
            h = todo.pop()
            if h in found:
                continue
            found.add(h)
            todo.extend(x for kind, w in self.header(h).includes
                        for x in self.resolve(h, kind, w))
        return found

    def see(self, f):
        for h in self.reached(f):
            header = self.header(h)
            f.seen |= header.names | header.same.keys() | header.macros


def main():
    targets_file, output, per_batch, bytes_per_batch, root = sys.argv[1:6]
    per_batch = int(per_batch)
    bytes_per_batch = int(bytes_per_batch)
    verbose = "--verbose" in sys.argv[6:]
    headers = Headers(root)
    cache = {}
    lines = []
    count = 0
    for line in open(targets_file, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if len(fields) < 3:
            continue
        target, sources = fields[0], fields[1:]
        files = []
        sizes = {}
        for s in sources:
            if s not in cache:
                cache[s] = File(s)
                headers.see(cache[s])
            files.append(cache[s])
            try:
                sizes[s] = os.path.getsize(s)
            except OSError:
                sizes[s] = 0
        groups = batches(files, per_batch, bytes_per_batch, sizes)
        count += len(set(groups.values()))
        entries = ["%s|keln_unity_%s_%d" % (s, target, groups[s]) for s in sources if s in groups]
        lines.append('set(keln_unity_groups_%s "%s")' % (target, ";".join(entries)))
        if verbose:
            print("%s: %d sources, %d in %d batches" % (target, len(sources), len(groups),
                                                         len(set(groups.values()))))
    alone = sorted("%s: %s" % (f.path, f.alone) for f in cache.values() if f.alone)
    with open(output, "w", encoding="utf-8") as out:
        out.write("# Written by cmake/unity_batches.py; sources that compile alone:\n")
        out.write("".join("#   %s\n" % a for a in alone))
        out.write("\n".join(lines) + "\n")
        out.write("set(keln_unity_batch_count %d)\n" % count)
        out.write("set(keln_unity_alone_count %d)\n" % len(alone))


if __name__ == "__main__":
    main()
