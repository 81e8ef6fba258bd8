// The least a full-screen program can do for a key: read it from its
// terminal, raw, and write a fixed answer of 130 bytes, the size of the
// frame tripex writes for the bar moving one item. The key path bench runs
// it beside tripex, measured the same way, as what any program pays.
#include <termios.h>
#include <unistd.h>

int main() {
  termios settings = {};
  if (tcgetattr(STDIN_FILENO, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  }
  char answer[130];
  for (char& byte : answer) byte = 'x';
  char key[64];
  while (read(STDIN_FILENO, key, sizeof key) > 0) {
    if (write(STDOUT_FILENO, answer, sizeof answer) != static_cast<ssize_t>(sizeof answer))
      return 1;
  }
  return 0;
}
