// The voucher's entry point and key loop: sorts the trip, builds its weeks
// and pages through them with N, prints with P and leaves with Esc.
#include "voucher/voucher.h"

#include "platform/keys.h"
#include "voucher/voucher_pages.h"
#include "voucher/voucher_print.h"
#include "voucher/voucher_screen.h"

namespace tripex {

void Voucher(Toolkit& tk, TripState& state, int n) {
  VoucherPages pages(tk, state, n);
  int last_row = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      // The print dialogs may leave the cursor on; the voucher has no field.
      tk.console.ShowCursor(false);
      if (pages.WeekCount() == 0) {
        pages.DrawEmpty();
      } else {
        last_row = pages.Draw(pages.Totals());
      }
      redraw = false;
    }
    const int key = PollKey(tk);
    WriteText(tk, ClockText(tk), kClockRow, kClockColumn, tk.Colours.frame);
    if (key == kKeyEsc) return;
    if (pages.WeekCount() == 0) continue;
    if (key == 'N' || key == 'n') {
      pages.Next();
      redraw = true;
    } else if (key == 'P' || key == 'p') {
      pages.DropResidual();
      PrintWeek(tk, state, pages.CurrentWeek(), last_row);
      redraw = true;
    }
  }
}

}  // namespace tripex
