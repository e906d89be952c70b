// docmaker from source text to PDF file: which sources it reads, where a
// document's title comes from, tables that read as tables, one PDF page per
// laid-out page, and failures that leave no file behind.
#include "docmaker.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <optional>

#include "qtpath.h"
#include "scratchfolder.h"

using docmaker::SourceKind;

namespace {

// Selects from the cell's first to its last cursor position, so text of neighbouring cells stays
// out.
QString cellText(const QTextTable& table, int row, int column) {
  const QTextTableCell cell = table.cellAt(row, column);
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

// charFormat describes the character before the cursor, so the cursor first steps over one. The
// cell asked about must hold text, or the step would leave it.
bool cellIsBold(const QTextTable& table, int row, int column) {
  QTextCursor cursor = table.cellAt(row, column).firstCursorPosition();
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  return cursor.charFormat().fontWeight() >= QFont::Bold;
}

TEST(Docmaker, ReadsMarkdownAndHtmlByExtension) {
  // The last two names have no suffix: "md" has no dot, and in "docs.md/Info" the dot belongs to
  // the folder.
  const struct {
    const char* name;
    std::optional<SourceKind> kind;
  } cases[] = {
      {"Info.md", SourceKind::Markdown},
      {"NOTES.MD", SourceKind::Markdown},
      {"a.markdown", SourceKind::Markdown},
      {"page.html", SourceKind::Html},
      {"page.htm", SourceKind::Html},
      {"readme.txt", std::nullopt},
      {"md", std::nullopt},
      {"docs.md/Info", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(docmaker::kindOf(QString::fromUtf8(c.name)), c.kind) << c.name;
}

// The first case puts a paragraph and a section ahead of the title, so the title need not open the
// document, and a later top heading must not replace it. The HTML case without a <title> covers
// both the fallback to <h1> and the trimming of blanks around it.
TEST(Docmaker, TitleIsTheFirstTopHeadingOrTheHtmlTitle) {
  const struct {
    const char* text;
    SourceKind kind;
    const char* title;  // null: refused for want of a title
  } cases[] = {
      {"Lead-in\n\n## A section\n\n# Real title\n\n# Later title\n", SourceKind::Markdown, "Real title"},
      {"<html><head><title>From head</title></head><body><h1>Heading</h1></body></html>", SourceKind::Html,
       "From head"},
      {"<p>Lead-in</p><h1> Heading </h1><h1>Later</h1>", SourceKind::Html, "Heading"},
      {"## Only a section\n\nSome text.\n", SourceKind::Markdown, nullptr},
      {"", SourceKind::Markdown, nullptr},
      {"<p>No heading at all</p>", SourceKind::Html, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const docmaker::Loaded loaded = docmaker::fromText(QString::fromUtf8(c.text), c.kind);
    if (c.title) {
      EXPECT_EQ(loaded.error, QString());
      EXPECT_EQ(loaded.title, QString::fromUtf8(c.title));
      EXPECT_NE(loaded.doc, nullptr);
    } else {
      // A refusal must show in both fields, since callers test the error and then use the
      // document.
      EXPECT_NE(loaded.error, QString());
      EXPECT_EQ(loaded.doc, nullptr);
    }
  }
}

TEST(Docmaker, MarkdownTableBecomesARuledTableWithABoldHeaderRow) {
  const docmaker::Loaded loaded = docmaker::fromText(
      QStringLiteral("# T\n\n| Extension | Kind |\n|---|---|\n| .avi | video |\n| .mp3 | sound |\n"),
      SourceKind::Markdown);
  ASSERT_EQ(loaded.error, QString());
  QTextTable* table = nullptr;
  for (QTextFrame* frame : loaded.doc->rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(frame)) table = t;
  ASSERT_NE(table, nullptr) << "the table was read as plain text";
  // The header and two data rows make three; the dashed line of the Markdown source is syntax and
  // gives no row. Row 1 is therefore the first data row, which holds ".avi".
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 2);
  EXPECT_EQ(cellText(*table, 1, 0), QStringLiteral(".avi"));
  EXPECT_GT(table->format().border(), 0);
  EXPECT_TRUE(cellIsBold(*table, 0, 1));
  // The plain data cell shows that bold is confined to row 0 and not spread over the table.
  EXPECT_FALSE(cellIsBold(*table, 1, 1));
}

TEST(Docmaker, WritesAPdfWithOnePagePerLaidOutPage) {
  QString source = QStringLiteral("# Long document\n\n");
  // Blank lines between the sentences make each its own paragraph, 150 in all, which one A4 page
  // cannot hold.
  for (int i = 0; i < 150; ++i)
    source += QStringLiteral("Paragraph %1 of a document long enough to need pages.\n\n").arg(i);
  docmaker::Loaded loaded = docmaker::fromText(source, SourceKind::Markdown);
  ASSERT_EQ(loaded.error, QString());

  const suitetest::ScratchFolder dir("docmaker");
  const QString pdf = suitetest::qtPath(dir.path()) + u'/' + QStringLiteral("out.pdf");
  // Starts at 0, so a writePdf that never reports its count fails the check for more than one
  // page.
  int pages = 0;
  EXPECT_EQ(docmaker::writePdf(*loaded.doc, loaded.title, pdf, &pages), QString());
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));

  // Page objects are plain dictionaries in the file; "/Type /Pages" is the tree.
  const int pageObjects = static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                                           bytes.count("/Type /Page/") + bytes.count("/Type /Page "));
  // A single page would pass the comparison below without a newPage call or a shifted band ever
  // being tried.
  EXPECT_GT(pages, 1);
  // Compares the count from the layout with the page objects found in the file, so a page break
  // left out or made once too often shows up here.
  EXPECT_EQ(pageObjects, pages);
}

TEST(Docmaker, FailuresNameThePathAndLeaveNoFile) {
  const suitetest::ScratchFolder dir("docmaker");
  const QString missing = suitetest::qtPath(dir.path()) + u'/' + QStringLiteral("absent.md");
  const docmaker::Loaded notThere = docmaker::loadSource(missing);
  EXPECT_TRUE(notThere.error.contains(missing)) << notThere.error.toStdString();
  EXPECT_EQ(notThere.doc, nullptr);

  // notes.txt is never created, yet the refusal comes from its extension, which loadSource checks
  // before it opens anything.
  const docmaker::Loaded wrongKind =
      docmaker::loadSource(suitetest::qtPath(dir.path()) + u'/' + QStringLiteral("notes.txt"));
  EXPECT_NE(wrongKind.error, QString());

  // The source is valid, so the failure below can only come from the target path.
  docmaker::Loaded loaded = docmaker::fromText(QStringLiteral("# T\n\nText.\n"), SourceKind::Markdown);
  const QString intoNowhere = suitetest::qtPath(dir.path()) + u'/' + QStringLiteral("no-such-folder/out.pdf");
  // The folder does not exist, so QSaveFile cannot open its file there and writePdf returns before
  // it makes a writer. The message must carry the path, because a build log may show nothing else.
  const QString error = docmaker::writePdf(*loaded.doc, loaded.title, intoNowhere);
  EXPECT_TRUE(error.contains(intoNowhere)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(intoNowhere));
}

}  // namespace
