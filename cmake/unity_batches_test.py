#!/usr/bin/env python3
"""Which sources cmake/unity_batches.py lets share a translation unit.

Run by scripts/check-tree.sh: python3 cmake/unity_batches_test.py
"""
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_batches  # noqa: E402


class Batching(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
        return path

    def batch(self, *sources):
        """The batch number of each source (None: compiled alone)."""
        files = []
        sizes = {}
        headers = unity_batches.Headers(self.dir.name)
        for number, text in enumerate(sources):
            path = self.write("f%d.cpp" % number, text)
            files.append(unity_batches.File(path))
            headers.see(files[-1])
            sizes[path] = len(text)
        groups = unity_batches.batches(files, 8, 10**6, sizes)
        return [groups.get(f.path) for f in files]

    def assertTogether(self, *sources):
        groups = self.batch(*sources)
        self.assertIsNotNone(groups[0])
        self.assertEqual(len(set(groups)), 1, groups)

    def assertApart(self, *sources):
        groups = [g for g in self.batch(*sources) if g is not None]
        self.assertEqual(len(set(groups)), len(groups), groups)

    def test_a_name_one_file_declares_keeps_files_that_mention_it_apart(self):
        # The second file means a name of its own headers; beside the first
        # file's declaration it would be ambiguous, or mean the first file's.
        cases = {
            "a helper function": "namespace {\nint Open(int fd) { return fd; }\n}\n",
            "a constant": "namespace {\nconstexpr int kCount = 4, Open = 2;\n}\n",
            "an array": "namespace {\nconst char* const Open[] = {\"a\", \"b\"};\n}\n",
            "a type": "namespace {\nstruct Open final : Base {\n  int x;\n};\n}\n",
            "an enumerator": "namespace {\nenum Column { kName, Open = 3 };\n}\n",
            "a type alias": "namespace {\nusing Open = std::pair<int, int>;\n}\n",
            "a namespace alias": "namespace Open = keln::tk::open;\n",
            "a template": "namespace {\ntemplate <typename T>\nT Open(T t) { return t; }\n}\n",
            "a variable of a new type": "namespace {\nstruct {\n  int x;\n} Open;\n}\n",
            "a named namespace's variable": "namespace keln {\nconst int Open = 2;\n}\n",
            "a pointer to function": "namespace {\nvoid (*Open)(int) = nullptr;\n}\n",
            "a macro's definitions": "Q_DECLARE_METATYPE(Open)\n",
        }
        mentions = "namespace keln {\nint Run() { return Open(3); }\n}\n"
        for name, declares in cases.items():
            with self.subTest(name):
                self.assertApart(declares, mentions)
                self.assertApart(mentions, declares)

    def test_a_header_only_one_file_includes_keeps_apart_files_that_mention_its_names(self):
        self.write("document.h", "#pragma once\nnamespace project {\nclass WaitCursor {};\n}\n"
                   "#define KELN_LIMIT 4\n")
        self.write("view.h", '#pragma once\n#include "document.h"\n')
        includes = '#include "view.h"\nnamespace project {\nvoid Show() {}\n}\n'
        for name, mentions in {
            "a class": "namespace project {\nnamespace {\nstruct WaitCursor {};\n}\n"
                       "void Run() { WaitCursor w; }\n}\n",
            "a macro": "namespace {\nconst int KELN_LIMIT = 3;\n}\n",
        }.items():
            with self.subTest(name):
                self.assertApart(includes, mentions)
                self.assertApart(mentions, includes)
        self.assertTogether(includes, includes.replace("Show", "Hide"))

    def test_test_cases_of_one_name_stay_apart(self):
        self.assertApart("TEST(Menu, Opens) {\n  EXPECT_TRUE(true);\n}\n",
                         "TEST_F(Menu, Opens) {\n  EXPECT_TRUE(false);\n}\n")
        self.assertTogether("TEST(Menu, Opens) {\n  EXPECT_TRUE(true);\n}\n",
                            "TEST_F(Menu, Closes) {\n  EXPECT_TRUE(false);\n}\n")

    def test_using_directives_are_shared_or_kept_apart(self):
        with_tk = "using namespace keln::tk;\nvoid First() {}\n"
        self.assertApart(with_tk, "void Second() {}\n")
        self.assertTogether(with_tk, "using namespace keln::tk;\nvoid Second() {}\n")
        self.assertTogether("void First() {}\n", with_tk.replace("First", "Second"))
        self.assertTogether("using namespace std::literals;\nvoid First() {}\n",
                            "void Second() {}\n")

    def test_declarations_that_may_be_repeated_share_a_batch(self):
        self.assertTogether(
            "namespace fs = std::filesystem;\nusing keln::win::ProfileFile;\n"
            "extern char** environ;\nvoid First(fs::path) {}\n",
            "namespace fs = std::filesystem;\nusing keln::win::ProfileFile;\n"
            "extern char** environ;\nvoid Second(ProfileFile&) {}\n")

    def test_definitions_of_declared_members_declare_nothing(self):
        # So two files implementing one class's members may share a batch.
        self.assertTogether(
            textwrap.dedent("""\
                Dialog::Dialog(int id) : id_(id), title_("x") {}
                Dialog::~Dialog() {}
                Dialog& Dialog::operator=(const Dialog& other) { return *this; }
                """),
            textwrap.dedent("""\
                void Dialog::Show(const std::string& caption = {}) { id_ = 1; }
                int keln::Dialog::count = 0;
                """))

    def test_files_that_compile_alone(self):
        cases = {
            "a test fixture outside its anonymous namespace":
                "namespace {\nclass Fixture : public ::testing::Test {};\n}\n"
                "TEST_F(Fixture, Works) {}\n",
            "a field outside its anonymous namespace":
                "namespace {\nstruct Key {};\n}\nstruct Table::Row {\n  Key key;\n};\n",
            "a macro": "#define LIMIT 4\nint First() { return LIMIT; }\n",
            "an undefined macro": "#undef Status\nint First() { return 0; }\n",
            "X11": "#include <X11/Xlib.h>\nint First() { return None; }\n",
            "a kernel header": "#include <linux/fs.h>\nint First() { return 0; }\n",
            "unbalanced braces": "namespace {\nint First() { return 0; }\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.assertEqual(self.batch(text, "int Second() { return 0; }\n",
                                            "int Third() { return 0; }\n")[0], None)

    def test_classes_inside_their_anonymous_namespace_may_share(self):
        self.assertTogether(
            "namespace {\nclass Fixture : public ::testing::Test {};\nTEST_F(Fixture, Works) {}\n"
            "struct Key {};\nstruct Row {\n  Key key;\n};\n}\n",
            "int Second() { return 0; }\n")

    def test_comments_strings_and_characters_hide_nothing(self):
        self.assertTogether(
            'namespace {\n// } unbalanced in a comment {\nconst char* kA = "}{";\n'
            "const char kB = '{';\nconst char* kC = R\"x(\n}\n)x\";\n"
            "constexpr long kD = 1'000'000;\n}\nint First() { return 0; }\n",
            "int Second() { return 0; }\n")


if __name__ == "__main__":
    unittest.main()
