// One include, compiled with the include roots of one layer's library: the
// layer wall tests build it to see which headers that layer can reach.
#include LAYER_PROBE_HEADER
