// Style expression evaluation throughput on the differential corpus, beside
// the reference package measured in the same run (through Node, when
// present), plus the hot paths of property holders.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tilevane/style/expression_parser.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/property_holders.h"
#include "tilevane/style/utf16.h"

using namespace tilevane;

namespace {

// Times style expressions and filters parsed from a JSON corpus of features and cases. Parsing
// happens once, and each compiled entry is kept with the index of the feature context it runs
// against, so the corpus loops measure evaluation alone. Three further benchmarks time a zoom-only
// color, a feature-driven number and a legacy filter, each on one repeated context. The program
// first prints the corpus sizes and the reference package's figure, then runs the benchmarks.
struct Corpus {
  std::vector<EvalContext> contexts;
  std::vector<std::pair<CompiledExpression, std::size_t>> expressions;  // expression, context index
  std::vector<std::pair<CompiledExpression, std::size_t>> filters;
};

const Corpus& corpus() {
  // A function-local static: the file is read and parsed on the first call, and later calls return
  // the same object.
  static const Corpus c = [] {
    Corpus out;
    std::ifstream in(ORVANTA_FIXTURES_DIR "/style/expression_cases.json");
    const Json table = Json::parse(in);
    for (const auto& f : table["features"]) {
      // The first argument is the zoom, so every corpus case is evaluated at zoom 0.
      out.contexts.emplace_back(0, valueFromJson(f["properties"]), utf8ToUtf16(f["geometryType"].get<std::string>()),
                                valueFromJson(f["id"]));
    }
    for (const auto& c : table["cases"]) {
      ExpressionParser parser(table["globals"]);
      const auto feature = c["feature"].get<std::size_t>();
      // Filters are tested first, so the departure check applies to expressions only; a filter
      // case that has one is still kept.
      if (c["kind"] == "filter") {
        out.filters.emplace_back(parser.parseFilter(c["json"]), feature);
      } else if (!c.contains("departure")) {
        // The same expressions the reference package is timed on.
        out.expressions.emplace_back(parser.parse(c["json"]), feature);
      }
    }
    return out;
  }();
  return c;
}

void BM_EvaluateCorpus(benchmark::State& state) {
  const auto& c = corpus();
  std::size_t sink = 0;
  for (auto _ : state) {
    for (const auto& [expression, feature] : c.expressions) {
      ExprValue v = expression(c.contexts[feature]);
      // Summing the result kinds gives every evaluation a use, so the compiler cannot drop the
      // work.
      sink += static_cast<std::size_t>(v.kind());
    }
  }
  benchmark::DoNotOptimize(sink);
  // One iteration walks the whole list, so the rate counts single evaluations: 3 iterations over
  // 200 expressions count as 600.
  state.counters["evaluations_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * c.expressions.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateCorpus);

void BM_EvaluateFilters(benchmark::State& state) {
  const auto& c = corpus();
  std::size_t sink = 0;
  for (auto _ : state) {
    for (const auto& [filter, feature] : c.filters) sink += filter(c.contexts[feature]).asBool();
  }
  benchmark::DoNotOptimize(sink);
  state.counters["evaluations_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * c.filters.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateFilters);

void BM_ZoomOnlyHolderRepeatedZoom(benchmark::State& state) {
  ExpressionParser parser;
  ColorProp color(parser.parseForProperty(Json::parse(R"(["case", [">", ["zoom"], 5], "#ff0000", "blue"])")),
                  Color{});
  // Zoom 7 is above 5, so the case yields "#ff0000". The context never changes, so every call
  // after the first repeats the same zoom.
  const EvalContext context(7, emptyMap(), u"Polygon", ExprValue());
  for (auto _ : state) benchmark::DoNotOptimize(color.eval(context));
}
BENCHMARK(BM_ZoomOnlyHolderRepeatedZoom);

void BM_FeatureHolder(benchmark::State& state) {
  ExpressionParser parser;
  // A feature without "n" falls back to 1 and gives 1.5; n = 4 gives 6. The last argument, 1, is
  // the holder's default.
  DoubleProp width(parser.parseForProperty(Json::parse(R"(["*", ["coalesce", ["get", "n"], 1], 1.5])")), 1);
  const auto& context = corpus().contexts[0];
  for (auto _ : state) benchmark::DoNotOptimize(width.eval(context));
}
BENCHMARK(BM_FeatureHolder);

void BM_LegacyFilterMembership(benchmark::State& state) {
  ExpressionParser parser;
  // Legacy form, where "s" and "n" are property names: s = "def" with n = 2 passes, n = 1 fails
  // the second test.
  auto filter = parser.parseFilter(Json::parse(R"(["all", ["in", "s", "abc", "def", "ghi", 1, 2], [">=", "n", 2]])"));
  const auto& context = corpus().contexts[0];
  for (auto _ : state) benchmark::DoNotOptimize(filter(context));
}
BENCHMARK(BM_LegacyFilterMembership);

// The reference package on the same corpus, run once beside the benchmarks.
void reportReference() {
  const std::string script = std::string(ORVANTA_SOURCE_DIR) + "/tools/oracles/style_bench.js";
  // ORVANTA_SOURCE_DIR must be a string literal, since it is joined to its neighbors at compile
  // time. Error output is discarded, so a missing Node shows up as no line to read.
  const std::string command = "cd '" ORVANTA_SOURCE_DIR "/tools/oracles' && node '" + script + "' '" +
                              ORVANTA_FIXTURES_DIR + "/style/expression_cases.json' 2 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return;
  char line[512] = {0};
  // Only the first line is used. fgets keeps its newline, so none is added here, unlike in the
  // other branch.
  if (std::fgets(line, sizeof line, pipe)) std::cout << "reference package (Node): " << line;
  else std::cout << "reference package: not measured (Node or the oracle packages missing)\n";
  pclose(pipe);
}

}  // namespace

int main(int argc, char** argv) {
  // These calls also load the corpus, which keeps its parsing out of the benchmark timings.
  std::cout << "sizeof(ExprValue) = " << sizeof(ExprValue) << " bytes; expressions in corpus: "
            << corpus().expressions.size() << ", filters: " << corpus().filters.size() << "\n";
  // pclose waits for Node to exit, so the reference run does not compete with the benchmarks for
  // the processor.
  reportReference();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
