// The readers behind tripex-receipt. A PDF page with text is taken as its
// text layer says, line by line as printed; a page without text is a scan,
// rendered at 300 dpi and read like a picture. A picture is made grey,
// straightened and brought to about 300 dpi, the resolution tesseract reads
// best, and its words keep tesseract's confidence so that a doubtful total
// is marked as such.
#include "tools/receipt_reader.h"

#include <leptonica/allheaders.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cmath>

namespace tripex {
namespace {

constexpr int kScanDpi = 300;
// A picture within this of 300 dpi is read at the size it has.
constexpr int kDpiSlack = 40;

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// The libraries' own complaints about a damaged file would only repeat, less
// clearly, the fault the command reports.
void Quietly(const std::string& /*message*/, void* /*closure*/) {}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f") == std::string::npos;
}

// Grey, straightened, at about 300 dpi.
PixPtr CleanScan(Pix* picture) {
  PixPtr grey(pixGetDepth(picture) == 32 ? pixConvertRGBToLuminance(picture)
                                         : pixConvertTo8(picture, 0));
  if (!grey) return nullptr;
  const int dpi = pixGetXRes(picture);
  if (dpi > 0 && std::abs(dpi - kScanDpi) > kDpiSlack) {
    const float scale = static_cast<float>(kScanDpi) / static_cast<float>(dpi);
    // Plain interpolation up, area mapping down: pixScale's sharpening would
    // make the grain of a poor scan into specks.
    PixPtr scaled(scale > 1 ? pixScaleGrayLI(grey.get(), scale, scale)
                            : pixScaleAreaMap(grey.get(), scale, scale));
    if (scaled) grey = std::move(scaled);
  }
  if (PixPtr straight(pixDeskew(grey.get(), 0)); straight) grey = std::move(straight);
  pixSetResolution(grey.get(), kScanDpi, kScanDpi);
  return grey;
}

// A rendered page (32-bit ARGB) as a grey picture.
PixPtr GreyOf(const poppler::image& page) {
  const int width = page.width();
  const int height = page.height();
  PixPtr grey(pixCreate(width, height, 8));
  if (!grey) return nullptr;
  const char* rows = page.const_data();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * page.bytes_per_row());
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];
      const unsigned r = (argb >> 16) & 0xFF;
      const unsigned g = (argb >> 8) & 0xFF;
      const unsigned b = argb & 0xFF;
      pixSetPixel(grey.get(), x, y, (r * 299 + g * 587 + b * 114) / 1000);
    }
  }
  pixSetResolution(grey.get(), kScanDpi, kScanDpi);
  return grey;
}

}  // namespace

class ReceiptReader::Ocr {
 public:
  Ocr() {
    ready_ = api_.Init(nullptr, "eng") == 0;
    if (!ready_) return;
    // A receipt is one column whose labels and amounts stand far apart on a
    // line: read it as one block, so that a label keeps its amount.
    api_.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api_.SetVariable("debug_file", "/dev/null");
  }
  ~Ocr() { api_.End(); }

  bool Ready() const { return ready_; }

  void Read(Pix* scan, std::vector<ReceiptLine>& lines) {
    // What tesseract learnt from the last receipt must not change how it
    // reads this one: a receipt reads the same alone or among others.
    api_.ClearAdaptiveClassifier();
    api_.SetImage(scan);
    api_.SetSourceResolution(kScanDpi);
    if (api_.Recognize(nullptr) != 0) return;
    std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
    if (!it) return;
    constexpr auto kWord = tesseract::RIL_WORD;
    bool first = true;
    do {
      std::unique_ptr<char[]> text(it->GetUTF8Text(kWord));
      if (!text) continue;
      if (first || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) lines.emplace_back();
      first = false;
      lines.back().push_back({text.get(), static_cast<int>(it->Confidence(kWord))});
    } while (it->Next(kWord));
    api_.Clear();
  }

 private:
  tesseract::TessBaseAPI api_;
  bool ready_ = false;
};

ReceiptReader::ReceiptReader() {
  setMsgSeverity(L_SEVERITY_NONE);
  poppler::set_debug_error_function(Quietly, nullptr);
}
ReceiptReader::~ReceiptReader() = default;

ReceiptReader::Ocr& ReceiptReader::TheOcr() {
  if (!ocr_) ocr_ = std::make_unique<Ocr>();
  return *ocr_;
}

ReceiptReading ReceiptReader::Read(const std::string& bytes) {
  ReceiptReading reading;
  if (bytes.rfind("%PDF", 0) == 0) {
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document || document->is_locked()) {
      reading.fault = document ? "the PDF is locked" : "it is no PDF poppler can read";
      return reading;
    }
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    for (int i = 0; i < document->pages(); ++i) {
      std::unique_ptr<poppler::page> page(document->create_page(i));
      if (!page) continue;
      const poppler::byte_array utf8 =
          page->text(page->page_rect(), poppler::page::physical_layout).to_utf8();
      const std::string text(utf8.begin(), utf8.end());
      if (!IsBlank(text)) {
        for (ReceiptLine& line : PlainReceiptLines(text)) reading.lines.push_back(std::move(line));
        continue;
      }
      reading.scanned = true;
      if (!TheOcr().Ready()) {
        reading.fault = "tesseract has no English language data (tesseract-ocr-eng)";
        return reading;
      }
      const poppler::image image = renderer.render_page(page.get(), kScanDpi, kScanDpi);
      if (!image.is_valid()) continue;
      if (PixPtr grey = GreyOf(image); grey) {
        PixPtr scan = CleanScan(grey.get());
        if (scan) TheOcr().Read(scan.get(), reading.lines);
      }
    }
    return reading;
  }

  PixPtr picture(pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size()));
  if (!picture) {
    reading.fault = "it is no PDF and no picture (PNG, JPEG, TIFF) that can be read";
    return reading;
  }
  reading.scanned = true;
  if (!TheOcr().Ready()) {
    reading.fault = "tesseract has no English language data (tesseract-ocr-eng)";
    return reading;
  }
  PixPtr scan = CleanScan(picture.get());
  if (!scan) {
    reading.fault = "the picture could not be made grey";
    return reading;
  }
  TheOcr().Read(scan.get(), reading.lines);
  return reading;
}

}  // namespace tripex
