// Makes the user guide: reads its text (Markdown) and writes it as a PDF
// file with the guide's title. Run at build time; the guide is placed in
// the program folder's DOCS folder.
//   makeguide <text file> <PDF file> <title>
#include <kelnaw32/atomicfile.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: makeguide <text file> <PDF file> <title>\n");
    return 2;
  }
  // Fonts need a platform; no display is needed to lay out text.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "makeguide: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString text = QString::fromUtf8(source.readAll());

  // Laid out in memory and put in place whole, so a failed run leaves no
  // half guide behind.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setTitle(QString::fromUtf8(argv[3]));
    writer.setCreator(QStringLiteral("makeguide"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    QTextDocument doc;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(text);
    doc.print(&writer);
  }
  keln::AtomicFile out;
  if (!out.open(argv[2]) ||
      !out.write(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())) ||
      !out.commit()) {
    std::fprintf(stderr, "makeguide: cannot write %s: %s\n", argv[2], std::strerror(out.error()));
    return 1;
  }
  return 0;
}
