// A program that does nothing, linked as tripex is: what starting any
// program costs, beside which a scripted run of tripex is measured.
int main() {
  return 0;
}
