// Text pages to PDF through cairo. Each line is drawn as one run of text at
// the left margin, so a PDF reader that keeps the layout gives the lines back
// as the text report has them.
#include "platform/os/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/cp437.h"
#include "platform/utf8_text.h"

namespace tripex {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr double kMargin = 15 * kPointsPerMillimetre;
constexpr double kLargestSize = 10;
constexpr double kSmallestSize = 6;
constexpr double kLineSpacing = 1.15;  // times the font size
// Sizes are chosen for a line of the report's width at least, so that a page
// of short lines is not printed larger than the others.
constexpr std::size_t kFewestColumns = 80;
// What the report draws its voucher with: a font without them would print
// the voucher's frame as empty boxes.
constexpr char32_t kBoxDrawing[] = {0x2500, 0x2502, 0x2550, 0x2551, 0x2554, 0x255D, 0x256B};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool IsMonospace(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
         (spacing == FC_MONO || spacing == FC_CHARCELL || spacing == FC_DUAL);
}

bool HasBoxDrawing(FcPattern* font) {
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) return false;
  return std::all_of(std::begin(kBoxDrawing), std::end(kBoxDrawing),
                     [&](char32_t ch) { return FcCharSetHasChar(characters, ch) != 0; });
}

// The best font fontconfig has for name, when it is monospace and can draw
// the voucher's frame.
Pattern MatchFont(const char* name) {
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
  if (!pattern) return nullptr;
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font || !IsMonospace(font.get()) || !HasBoxDrawing(font.get())) return nullptr;
  return font;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Characters, not bytes: a box-drawing character is one column.
std::size_t Columns(const std::string& line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

struct Paper {
  double width;
  double height;
};

Paper PaperOf(PaperSize size) {
  if (size == PaperSize::kLetter) return {8.5 * 72, 11 * 72};
  return {210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre};
}

// Draws one page's lines, over as many sheets as they need.
void DrawPage(cairo_t* cr, const std::vector<std::string>& lines, const Paper& paper,
              double advance_per_point) {
  std::size_t columns = kFewestColumns;
  for (const std::string& line : lines) columns = std::max(columns, Columns(line));
  const double width = paper.width - 2 * kMargin;
  const double height = paper.height - 2 * kMargin;
  const double rows = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
  double size = std::min({kLargestSize, width / (static_cast<double>(columns) * advance_per_point),
                          height / (rows * kLineSpacing)});
  size = std::max(size, kSmallestSize);
  const double leading = size * kLineSpacing;
  const auto rows_a_sheet = static_cast<std::size_t>(std::max(1.0, height / leading));

  cairo_set_font_size(cr, size);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  std::size_t next = 0;
  do {
    for (std::size_t row = 0; row < rows_a_sheet && next < lines.size(); ++row, ++next) {
      if (lines[next].empty()) continue;
      cairo_move_to(cr, kMargin, kMargin + extents.ascent + static_cast<double>(row) * leading);
      cairo_show_text(cr, lines[next].c_str());
    }
    cairo_show_page(cr);
  } while (next < lines.size());
}

// Draws the document with font; cairo holds the font for as long as the
// surface needs it.
bool DrawDocument(const PdfDocument& document, FcPattern* font, std::string& pdf,
                  std::string& error) {
  const Paper paper = PaperOf(document.paper);
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &pdf, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, document.author.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "tripex");
  cairo_t* cr = cairo_create(surface);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
  cairo_set_font_face(cr, face);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, 1);
  cairo_text_extents_t one;
  cairo_text_extents(cr, "0", &one);

  for (const std::vector<std::string>& page : document.pages) {
    std::vector<std::string> lines;
    lines.reserve(page.size());
    // cairo takes UTF-8 only: a line that is not is read as code page 437,
    // as the program reads a report header file.
    for (const std::string& line : page) {
      lines.push_back(IsValidUtf8(line) ? line : Cp437ToUtf8(line));
    }
    DrawPage(cr, lines, paper, one.x_advance);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_font_face_destroy(face);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace

bool WritePdf(const PdfDocument& document, std::string& pdf, std::string& error) {
  pdf.clear();
  if (!FcInit()) {
    error = "fontconfig cannot start";
    return false;
  }
  bool written = false;
  {
    Pattern font = MatchFont(kPdfFontFamily);
    if (!font) font = MatchFont("monospace");
    if (!font) {
      error = "no monospace font with box-drawing characters (install fonts-dejavu-core)";
    } else {
      written = DrawDocument(document, font.get(), pdf, error);
    }
  }
  // cairo keeps font faces, and the fontconfig patterns they hold, in caches
  // of its own, and fontconfig keeps its configuration: with the PDF done,
  // both are let go, so that a leak checker finds nothing left behind.
  cairo_debug_reset_static_data();
  FcFini();
  if (!written) pdf.clear();
  return written;
}

}  // namespace tripex
