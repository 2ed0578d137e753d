#!/usr/bin/env python3
"""Tests of scripts/check-nodiscard.py: which declarations it counts as
results that must not be dropped. Run by scripts/check-tree.sh."""
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("check_nodiscard",
                                              os.path.join(HERE, "check-nodiscard.py"))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)


class Declarations(unittest.TestCase):
    def names(self, source, path="lib/include/lib/thing.h"):
        return [entry.split(": ", 1)[1] for entry in check.unmarked_in(path, source)]

    def test_fallible_functions_without_the_mark_are_found(self):
        cases = [
            ("bool save();", ["save"]),
            ("  static bool writeAll(int fd, const char* p);", ["writeAll"]),
            ("virtual BOOL Create(int id) = 0;", ["Create"]),
            ("inline bool load(std::string& out) { return false; }", ["load"]),
            ("FtpStatus Put(const std::string& name);", ["Put"]),
            ("keln::controls::DeviceStatus Play();", ["Play"]),
            ("bool Ns::Class::commit();", ["commit"]),
            # A name that only starts like a query is none.
            ("bool openFile(const char* name);", ["openFile"]),
            ("bool island();", ["island"]),
            # Each name once, whatever its overloads.
            ("bool read(int);\nbool read(long);", ["read"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(self.names(source), expected)

    def test_marked_queries_and_non_declarations_are_not(self):
        cases = [
            "[[nodiscard]] bool save();",
            "[[nodiscard]]\nstatic bool save();",
            "[[nodiscard]] virtual bool Create(int id) = 0;",
            "bool isOpen() const;",
            "bool IsWindowVisible() const;",
            "bool hasUdf(int32_t type);",
            "bool empty() const;",
            "friend bool operator==(const A&, const A&);",
            "bool operator<(const A& other) const;",
            "BOOL OnInitDialog() override;",
            "bool PreTranslateMessage(MSG* msg) override;",
            "bool eventFilter(QObject* o, QEvent* e) override;",
            "FtpStatus LastStatus() const;",
            "inline bool refuse(Failure& f, uint32_t code, std::string text);",
            "// bool save();",
            "/* bool save();\n bool load(); */",
            "#define SAVE(x) bool save(x)",
            'const char* text = "bool save(";',
            "bool saved = false;",
            "void save(bool force);",
            "int save();",
        ]
        for source in cases:
            with self.subTest(source=source):
                self.assertEqual(self.names(source), [])

    def test_a_query_listed_by_name_is_passed_in_its_own_header_only(self):
        key = next(iter(check.QUERIES))
        path, name = key.split(": ", 1)
        source = f"bool {name}() const;"
        self.assertEqual(self.names(source, path), [])
        self.assertEqual(self.names(source, "other/place.h"), [name])


if __name__ == "__main__":
    unittest.main()
