// The sample receipts, built from what each kind of business prints, and
// drawn with cairo: the PDF keeps the text, the scan is a grey picture with
// the flaws of a real one (a slight turn, grain and specks).
#include "receipts/receipt_samples.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "data/text_helpers.h"

namespace tripex::samples {
namespace {

// Builds a fixed list of made-up receipts and turns each into file bytes, either a PDF with real
// text or a noisy picture. A builder for each kind of business fills the printed lines and, from
// the same numbers, the four values a reader should find, so print and expectation can't drift
// apart. One drawing routine working in points serves both outputs: the PDF uses it directly, the
// scan scales and turns it and then adds grain. Compare closes the circle by setting what was read
// against those expected values. Lengths here are in points, 72 to the inch.
constexpr double kPointsPerInch = 72;
constexpr double kFontPoints = 9.5;
constexpr double kLineSpacing = 1.45;
constexpr double kMargin = 14;

// ---- What the receipts print ----

struct Date {
  int year, month, day;
};

// kUs and kDayFirstSlash have the same shape and differ just in which number comes first. The
// flight date of e-ticket-4 prints as 02/04/2026, which alone could be either, while its issue
// date 21/03/2026 can only be day first.
enum class DateForm { kUs, kIso, kDayMonthName, kDotted, kMonthNameDay, kDayFirstSlash };

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Each digit is made as a single character, so the value must lie between 0 and 99; 5 gives "05".
std::string Two(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// The month serves as an index into the names, so it must be 1 to 12. The two forms with a month
// name print the day without a leading zero, as in "14 Jan 2026", while the numeric forms pad it.
std::string Printed(const Date& d, DateForm form) {
  const std::string year = std::to_string(d.year);
  switch (form) {
    case DateForm::kUs:
      return Two(d.month) + "/" + Two(d.day) + "/" + year;
    case DateForm::kIso:
      return year + "-" + Two(d.month) + "-" + Two(d.day);
    case DateForm::kDayMonthName:
      return std::to_string(d.day) + " " + std::string(kMonthNames[d.month - 1]).substr(0, 3) +
             " " + year;
    case DateForm::kDotted:
      return Two(d.day) + "." + Two(d.month) + "." + year;
    case DateForm::kMonthNameDay:
      return std::string(kMonthNames[d.month - 1]) + " " + std::to_string(d.day) + ", " + year;
    case DateForm::kDayFirstSlash:
      return Two(d.day) + "/" + Two(d.month) + "/" + year;
  }
  return "";
}

std::string Iso(const Date& d) {
  return Printed(d, DateForm::kIso);
}

// Goes day by day so that the ends of months and years need no arithmetic of their own. From 27
// February 2026, 3 days give the 28th, then 29 exceeds 28 and becomes 1 March, then 2 March.
Date Plus(Date d, int days) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 0; i < days; ++i) {
    const bool leap = d.year % 4 == 0;
    if (++d.day > kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  return d;
}

// 123456 cents as "1,234.56", or "1.234,56" in the European way.
std::string Money(long cents, bool european = false) {
  std::string whole = std::to_string(cents / 100);
  // Works from the right, so an inserted mark doesn't shift the places still to come. For "1234"
  // it inserts once, at 1; for "697" the start is 0 and nothing is inserted.
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) {
    whole.insert(static_cast<std::size_t>(at), european ? "." : ",");
  }
  return whole + (european ? "," : ".") + Two(static_cast<int>(cents % 100));
}

// The form the expected amounts take, whatever the receipt prints: no thousands mark and a point
// before the cents. The total of restaurant-4 is printed "1.484,40" but expected as "1484.40".
std::string Plain(long cents) {
  return std::to_string(cents / 100) + "." + Two(cents % 100);
}

// The builders below fill these structs by position, so a new field in the middle would shift the
// values after it. european comes last and has a default, which lets most samples leave it out.
struct Folio {
  std::string hotel, street;
  Date arrival;
  int nights;
  long rate;  // cents a night
  DateForm form;
  bool paid;  // a payment brings the balance to nothing
  bool european = false;
};

// The expected date is the departure, not the arrival or a night's date, though all of them are
// printed. The expected amount is the sum of the charges, even when the balance printed below it
// is nothing.
SampleReceipt FolioReceipt(const std::string& name, const Folio& f) {
  SampleReceipt r;
  r.name = name;
  r.kind = "folio";
  r.width_inches = 5.0;
  const Date departure = Plus(f.arrival, f.nights);
  r.lines = {{f.hotel, ""},
             {f.street, ""},
             {"GUEST FOLIO", ""},
             {"Guest: J. Lindqvist", "Room 1412"},
             {"Arrival: " + Printed(f.arrival, f.form), ""},
             {"Departure: " + Printed(departure, f.form), ""},
             {"Folio no. 448812", ""}};
  long charges = 0;
  for (int night = 0; night < f.nights; ++night) {
    // Whole cents, rounded down for each night and then summed, so the total agrees with the
    // printed lines: 14900 * 17 / 100 is 2533, and four nights of 17433 give 69732.
    const long tax = f.rate * 17 / 100;
    r.lines.push_back(
        {Printed(Plus(f.arrival, night), f.form) + "  Room charge", Money(f.rate, f.european)});
    r.lines.push_back(
        {Printed(Plus(f.arrival, night), f.form) + "  Room tax", Money(tax, f.european)});
    charges += f.rate + tax;
  }
  // A paid folio ends in a balance of 0.00 and shows the charges again with a minus sign. A reader
  // that simply took the last amount, or the balance, would get this one wrong.
  if (f.paid) {
    r.lines.push_back({"Total charges", Money(charges, f.european)});
    r.lines.push_back({"Visa ****4821 payment", "-" + Money(charges, f.european)});
    r.lines.push_back({"Balance", Money(0, f.european)});
  } else {
    r.lines.push_back({"Balance due", Money(charges, f.european)});
  }
  r.lines.push_back({"Thank you for staying with us", ""});
  r.date = Iso(departure);
  r.amount = Plain(charges);
  // Cut to 33 characters; the hotel names in the list are all shorter and pass through whole.
  r.description = f.hotel.substr(0, 33);
  r.type = "Room";
  return r;
}

struct Ticket {
  std::string airline;
  Date issued, flight;
  std::string route;
  long fare, taxes;
  DateForm form;
};

// Two dates are printed and the date of issue is the expected one, weeks before the flight. The
// amounts carry "USD " in front, so the reader also has to get past a currency code.
SampleReceipt TicketReceipt(const std::string& name, const Ticket& t) {
  SampleReceipt r;
  r.name = name;
  r.kind = "e-ticket";
  r.width_inches = 5.0;
  r.lines = {{t.airline, ""},
             {"ELECTRONIC TICKET RECEIPT", ""},
             {"Date of issue: " + Printed(t.issued, t.form), ""},
             {"Ticket number 016 2345678901", ""},
             {"Passenger: LINDQVIST/JOHAN MR", ""},
             {"Flight SK 943  " + t.route + "  " + Printed(t.flight, t.form), ""},
             {"Fare", "USD " + Money(t.fare)},
             {"Taxes and fees", "USD " + Money(t.taxes)},
             {"Total amount", "USD " + Money(t.fare + t.taxes)},
             {"Form of payment: VISA XXXX4821", ""}};
  r.date = Iso(t.issued);
  r.amount = Plain(t.fare + t.taxes);
  r.description = t.airline;
  r.type = "Fares(Air etc)";
  return r;
}

struct Ride {
  std::string company;
  Date date;
  std::string time;
  long fare, tip;
  DateForm form;
};

// Fare and tip are printed on their own above the total, and the expected amount includes the tip:
// 3850 and 600 give 44.50 for taxi-1. No width is set, so the default of SampleReceipt applies.
SampleReceipt TaxiReceipt(const std::string& name, const Ride& t) {
  SampleReceipt r;
  r.name = name;
  r.kind = "taxi";
  r.lines = {{t.company, ""},
             {"Taxi receipt", ""},
             {"Date: " + Printed(t.date, t.form), t.time},
             {"Cab no. 4471", "Driver 2231"},
             {"From: Terminal 3", ""},
             {"To: 151 E Wacker Dr", ""},
             {"Fare", Money(t.fare)},
             {"Tip", Money(t.tip)},
             {"Total", Money(t.fare + t.tip)}};
  r.date = Iso(t.date);
  r.amount = Plain(t.fare + t.tip);
  r.description = t.company;
  r.type = "Cab(+Tip)";
  return r;
}

// An empty time is allowed, as in restaurant-5. Its expected type is still Dinner(+Tip), so there
// the reader has to settle on the meal without an hour to go by.
struct Meal {
  std::string restaurant, street;
  Date date;
  std::string time;
  std::vector<std::pair<std::string, long>> dishes;
  int tax_basis_points;  // 1025: 10.25 %
  long tip;
  DateForm form;
  std::string type;
  bool european = false;
};

SampleReceipt MealReceipt(const std::string& name, const Meal& m) {
  SampleReceipt r;
  r.name = name;
  r.kind = "restaurant";
  r.lines = {{m.restaurant, ""},
             {m.street, ""},
             {"Table 12  Server: Maria", ""},
             {Printed(m.date, m.form) + "  " + m.time, ""}};
  long subtotal = 0;
  for (const auto& [dish, cents] : m.dishes) {
    r.lines.push_back({dish, Money(cents, m.european)});
    subtotal += cents;
  }
  // Rounded down to a whole cent: restaurant-1 has 14100 in dishes, 14100 * 1025 / 10000 gives
  // 1445, and with the tip of 2800 the total is 18345.
  const long tax = subtotal * m.tax_basis_points / 10000;
  r.lines.push_back({"Subtotal", Money(subtotal, m.european)});
  // The rate is split into whole percent and hundredths, so 1025 prints as "10.25%" and 700 as
  // "7.00%".
  r.lines.push_back({"Tax " + std::to_string(m.tax_basis_points / 100) + "." +
                         Two(m.tax_basis_points % 100) + "%",
                     Money(tax, m.european)});
  r.lines.push_back({"Tip", Money(m.tip, m.european)});
  r.lines.push_back({"Total", Money(subtotal + tax + m.tip, m.european)});
  r.lines.push_back({"Thank you!", ""});
  r.date = Iso(m.date);
  r.amount = Plain(subtotal + tax + m.tip);
  r.description = m.restaurant;
  r.type = m.type;
  return r;
}

struct Park {
  std::string garage;
  Date date;
  std::string in, out;
  long cents;
  DateForm form;
  std::string label;
};

// The label before the amount is part of the sample, so the same kind of receipt comes with
// "Total", "Amount charged" and "Amount due". Times stand on the right where other receipts have
// their amounts.
SampleReceipt ParkingReceipt(const std::string& name, const Park& p) {
  SampleReceipt r;
  r.name = name;
  r.kind = "parking";
  r.lines = {{p.garage, ""},
             {"PARKING RECEIPT", ""},
             {"Entry " + Printed(p.date, p.form), p.in},
             {"Exit " + Printed(p.date, p.form), p.out},
             {"Ticket 0093321", ""},
             {p.label, Money(p.cents)},
             {"Paid by card ****4821", ""}};
  r.date = Iso(p.date);
  r.amount = Plain(p.cents);
  r.description = p.garage;
  r.type = "Parking/Tolls";
  return r;
}

// ---- Drawing ----

double HeightInches(const SampleReceipt& r) {
  // One line more than is printed leaves room below the last baseline. The 19 lines of folio-1
  // need 28 + 20 * 13.775 = 303.5 points, about 4.2 inches. The page size of the PDF and the pixel
  // height of the scan both come from here.
  return (2 * kMargin + kFontPoints * kLineSpacing * static_cast<double>(r.lines.size() + 1)) /
         kPointsPerInch;
}

// Works in points from the top left corner, whatever the surface; a caller with a pixel surface
// must set the scale first. The colour is set here because the scan has just painted its paper
// white with the same context.
void Draw(cairo_t* cr, const SampleReceipt& r) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontPoints);
  const double right = r.width_inches * kPointsPerInch - kMargin;
  // Text is placed by its baseline, so the first line starts a full font size below the margin.
  double y = kMargin + kFontPoints;
  for (const PrintedLine& line : r.lines) {
    cairo_move_to(cr, kMargin, y);
    cairo_show_text(cr, line.left.c_str());
    if (!line.right.empty()) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr, line.right.c_str(), &extents);
      // Starts the amount its own width left of the margin, so that amounts of different lengths
      // end in the same place.
      cairo_move_to(cr, right - extents.x_advance, y);
      cairo_show_text(cr, line.right.c_str());
    }
    y += kFontPoints * kLineSpacing;
  }
}

// cairo hands over the PDF in pieces through this callback. The closure is the string that
// collects them, so that string has to outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct PixDeleter {
  // pixDestroy wants the address of the pointer and sets it to null; here that touches just the
  // local parameter.
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};

// The receipt drawn on paper and read by a scanner: grey, turned, grainy.
std::unique_ptr<Pix, PixDeleter> ScanPicture(const SampleReceipt& r, double degrees, unsigned seed,
                                             int dpi) {
  const double scale = dpi / kPointsPerInch;
  const int width = static_cast<int>(std::ceil(r.width_inches * dpi));
  const int height = static_cast<int>(std::ceil(HeightInches(r) * dpi));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The white is painted before the turn is set, so it covers the whole surface and no dark
  // corners show beside the turned receipt.
  cairo_paint(cr);
  // These calls act on the drawing in reverse order: points become pixels, the centre moves to the
  // origin, the page is turned and then moved back. Without the two moves it would turn about its
  // top left corner and shift the text sideways.
  cairo_translate(cr, width / 2.0, height / 2.0);
  cairo_rotate(cr, degrees * M_PI / 180);
  cairo_translate(cr, -width / 2.0, -height / 2.0);
  cairo_scale(cr, scale, scale);
  Draw(cr, r);
  cairo_destroy(cr);
  // Drawing may still be pending until the flush, so the pixels aren't read before it.
  cairo_surface_flush(surface);

  std::unique_ptr<Pix, PixDeleter> pix(pixCreate(width, height, 8));
  // The seed fixes the noise, so a test sees the same picture on each run with the same libraries.
  std::mt19937 random(seed);
  std::normal_distribution<double> grain(0, 14);
  std::uniform_int_distribution<int> speck(0, 2999);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows lie stride bytes apart, which may be more than the width times four, so each row's
    // start is computed from the stride.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = row[x];
      // Paper is never quite white, nor ink quite black.
      double grey = 40 + 0.82 * static_cast<double>((rgb >> 8) & 0xFF) + grain(random);
      // About one pixel in 3000 becomes a dark speck. Paper otherwise lies around 249 and ink
      // around 40, each spread by the grain, whose deviation is 14.
      if (speck(random) == 0) grey = 60;
      // Grain can push paper above 255, and the conversion to an unsigned pixel value needs the
      // range 0 to 255.
      pixSetPixel(pix.get(), x, y, static_cast<l_uint32>(std::clamp(grey, 0.0, 255.0)));
    }
  }
  // The pixel data belongs to the surface, so it can't be destroyed before the loop is done.
  cairo_surface_destroy(surface);
  // Records the resolution with the picture, since the pixel counts alone don't tell how large the
  // paper was.
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

// Gives an empty string when leptonica can't write the format. On success the buffer was allocated
// by leptonica, so it is copied and then released with its own lept_free.
std::string Written(Pix* pix, int format) {
  l_uint8* data = nullptr;
  size_t size = 0;
  if (pixWriteMem(&data, &size, pix, format) != 0) return "";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  lept_free(data);
  return bytes;
}

}  // namespace

// The order matters to the tests: they pick some samples by position and derive form, angle and
// seed of a scan from the index. New samples are best added at the end.
std::vector<SampleReceipt> SampleReceipts() {
  using F = DateForm;
  return {
      FolioReceipt("folio-1", {"Hyatt Regency Chicago",
                               "151 E Wacker Dr, Chicago IL",
                               {2026, 3, 8},
                               4,
                               14900,
                               F::kUs,
                               true}),
      FolioReceipt("folio-2", {"Marriott Downtown Boston",
                               "110 Huntington Ave, Boston MA",
                               {2026, 2, 22},
                               3,
                               28950,
                               F::kUs,
                               false}),
      FolioReceipt("folio-3", {"The Langham London",
                               "1C Portland Place, London W1B",
                               {2026, 3, 16},
                               5,
                               31000,
                               F::kDayFirstSlash,
                               false}),
      FolioReceipt("folio-4", {"Hotel Adlon Kempinski",
                               "Unter den Linden 77, Berlin",
                               {2026, 4, 6},
                               2,
                               42500,
                               F::kDotted,
                               true,
                               true}),
      FolioReceipt("folio-5", {"Fairmont Royal York",
                               "100 Front St W, Toronto ON",
                               {2026, 1, 11},
                               3,
                               21900,
                               F::kMonthNameDay,
                               false}),
      TicketReceipt(
          "e-ticket-1",
          {"Nordic Skyways", {2026, 2, 20}, {2026, 3, 8}, "BOS-ORD", 35600, 5680, F::kUs}),
      TicketReceipt("e-ticket-2", {"Atlantic Air Lines",
                                   {2026, 1, 14},
                                   {2026, 3, 16},
                                   "JFK-LHR",
                                   98450,
                                   21390,
                                   F::kDayMonthName}),
      TicketReceipt(
          "e-ticket-3",
          {"Pacific Crest Airways", {2026, 3, 2}, {2026, 3, 23}, "SFO-SEA", 18900, 3245, F::kIso}),
      TicketReceipt(
          "e-ticket-4",
          {"Alpine Air", {2026, 3, 21}, {2026, 4, 2}, "ZRH-VIE", 24075, 6120, F::kDayFirstSlash}),
      TaxiReceipt("taxi-1", {"Checker Taxi Chicago", {2026, 3, 8}, "18:42", 3850, 600, F::kUs}),
      TaxiReceipt("taxi-2",
                  {"Boston Cab Association", {2026, 2, 25}, "07:15", 4275, 850, F::kMonthNameDay}),
      TaxiReceipt("taxi-3",
                  {"Black Cabs of London", {2026, 3, 17}, "22:05", 6240, 1000, F::kDayMonthName}),
      TaxiReceipt("taxi-4", {"Taxi Berlin Funk", {2026, 4, 7}, "09:30", 2890, 310, F::kDotted}),
      MealReceipt("restaurant-1",
                  {"Gibson's Bar & Steakhouse",
                   "1028 N Rush St, Chicago",
                   {2026, 3, 9},
                   "7:48 PM",
                   {{"2 Ribeye 16oz", 11800}, {"Creamed spinach", 1400}, {"Sparkling water", 900}},
                   1025,
                   2800,
                   F::kUs,
                   "Dinner(+Tip)"}),
      MealReceipt("restaurant-2", {"Lou Mitchell's",
                                   "565 W Jackson Blvd, Chicago",
                                   {2026, 3, 10},
                                   "8:12 AM",
                                   {{"Double yolk omelette", 1495}, {"Coffee", 395}},
                                   1025,
                                   400,
                                   F::kUs,
                                   "Breakfast(+Tip)"}),
      MealReceipt("restaurant-3",
                  {"Dishoom Covent Garden",
                   "12 Upper St Martin's Ln",
                   {2026, 3, 18},
                   "13:05",
                   {{"Chicken ruby", 1590}, {"Garlic naan", 450}, {"House chai", 390}},
                   2000,
                   300,
                   F::kDayFirstSlash,
                   "Lunch(+Tip)"}),
      MealReceipt(
          "restaurant-4",
          {"Brasserie Lipp",
           "151 Boulevard Saint-Germain",
           {2026, 4, 8},
           "20:40",
           {{"Menu degustation x8", 96000}, {"Vin rouge x4", 32000}, {"Eau minerale", 2400}},
           1000,
           5000,
           F::kDotted,
           "Dinner(+Tip)",
           true}),
      MealReceipt("restaurant-5", {"Union Oyster House",
                                   "41 Union St, Boston",
                                   {2026, 2, 24},
                                   "",
                                   {{"Clam chowder", 1095}, {"Lobster roll", 3295}},
                                   700,
                                   900,
                                   F::kIso,
                                   "Dinner(+Tip)"}),
      ParkingReceipt(
          "parking-1",
          {"Millennium Park Garage", {2026, 3, 9}, "08:05", "17:40", 3200, F::kUs, "Total"}),
      ParkingReceipt("parking-2", {"Logan Central Parking",
                                   {2026, 2, 26},
                                   "06:10",
                                   "21:55",
                                   4800,
                                   F::kMonthNameDay,
                                   "Amount charged"}),
      ParkingReceipt("parking-3", {"Q-Park Oxford Street",
                                   {2026, 3, 19},
                                   "10:00",
                                   "14:30",
                                   2450,
                                   F::kDayFirstSlash,
                                   "Total"}),
      ParkingReceipt(
          "parking-4",
          {"SFO Long Term Parking", {2026, 3, 23}, "05:40", "19:20", 12600, F::kIso, "Amount due"}),
  };
}

std::string TextPdf(const SampleReceipt& r) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendBytes, &bytes, r.width_inches * kPointsPerInch, HeightInches(r) * kPointsPerInch);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, r);
  cairo_destroy(cr);
  // The end of the PDF is written when the surface is finished, so the bytes aren't complete
  // before this call.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

std::string Scan(const SampleReceipt& r, ScanForm form, double degrees, unsigned seed, int dpi) {
  const auto pix = ScanPicture(r, degrees, seed, dpi);
  // The three picture forms return straight from the switch; the PDF form leaves it and wraps the
  // same picture in a page below.
  switch (form) {
    case ScanForm::kPng:
      return Written(pix.get(), IFF_PNG);
    case ScanForm::kJpeg:
      return Written(pix.get(), IFF_JFIF_JPEG);
    case ScanForm::kTiff:
      return Written(pix.get(), IFF_TIFF_LZW);
    case ScanForm::kPdf:
      break;
  }
  // A PDF of the picture alone, as a scanner files it: no text layer.
  const int width = pixGetWidth(pix.get());
  const int height = pixGetHeight(pix.get());
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      l_uint32 grey = 0;
      pixGetPixel(pix.get(), x, y, &grey);
      // The one grey value goes into red, green and blue alike, which keeps the picture grey in
      // the PDF.
      row[x] = (grey << 16) | (grey << 8) | grey;
    }
  }
  // cairo has to be told that its pixels were changed from outside, or it may go on using what it
  // had cached.
  cairo_surface_mark_dirty(image);
  std::string bytes;
  // The size of one pixel in points: 0.24 at 300 dpi, so 1500 pixels make a page 360 points or 5
  // inches wide, and the picture keeps its resolution inside the PDF.
  const double points = kPointsPerInch / dpi;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width * points, height * points);
  cairo_t* cr = cairo_create(surface);
  // Must come before the source is set, because cairo fixes a source to the coordinates in force
  // at that moment.
  cairo_scale(cr, points, points);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(image);
  return bytes;
}

// Fields are compared as exact text, so a date or amount in another notation counts as wrong. Each
// miss is kept with both values, such as total "18.45" (printed "183.45"), for the test's message.
Comparison Compare(const SampleReceipt& r, const ReceiptFields& read) {
  Comparison c;
  auto check = [&](const char* field, const std::string& printed, const std::string& got) {
    if (printed == got) {
      ++c.right;
    } else {
      c.wrong.push_back(std::string(field) + " \"" + got + "\" (printed \"" + printed + "\")");
    }
  };
  check("date", r.date, read.date);
  check("total", r.amount, read.amount);
  check("merchant", r.description, read.description);
  check("type", r.type, TypeName(read.type));
  // A wrong or missing total alone doesn't set this; the reading must also claim to be sure. That
  // is the case a user would have no reason to check.
  c.wrong_total_sure = r.amount != read.amount && read.Sure();
  return c;
}

ScanForm ScanFormOf(std::size_t i) {
  static constexpr ScanForm kForms[] = {ScanForm::kPng, ScanForm::kJpeg, ScanForm::kTiff,
                                        ScanForm::kPdf};
  return kForms[i % 4];
}

double ScanAngleOf(std::size_t i) {
  // Runs through -1.4, -0.7, 0, 0.7 and 1.4 degrees, so one receipt in five lies straight and the
  // others lean either way.
  return (static_cast<double>(i % 5) - 2) * 0.7;
}

const char* ExtensionOf(ScanForm form) {
  switch (form) {
    case ScanForm::kPng:
      return "png";
    case ScanForm::kJpeg:
      return "jpg";
    case ScanForm::kTiff:
      return "tif";
    case ScanForm::kPdf:
      return "pdf";
  }
  return "";
}

}  // namespace tripex::samples
