#include "matchreport/SeasonComparison.h"

const char* verdictText(GsprtVerdict verdict) {
  switch (verdict) {
    case GsprtVerdict::kAcceptH0:
      return "H0 accepted";
    case GsprtVerdict::kAcceptH1:
      return "H1 accepted";
    case GsprtVerdict::kContinue:
      break;
  }
  return "continue";
}

ConfigurationSeasonRead readConfigurationSeasonText(const std::string& strFile,
                                                    const std::string& strStatistics,
                                                    const std::optional<std::string>&,
                                                    const std::optional<std::string>&) {
  ConfigurationSeasonRead read;
  StatisticsFile file = readStatisticsText(strStatistics, strFile);
  if (!file.ok()) {
    read.strError = file.strError;
    return read;
  }
  read.season = ConfigurationSeason{strFile, file.matches, {}, std::nullopt};
  return read;
}

ConfigurationSeasonRead readConfigurationSeason(const std::string& strFile) {
  ConfigurationSeasonRead read;
  read.strError = strFile + ": not read yet";
  return read;
}

SeasonComparison compareSeasons(const ConfigurationSeason&, const ConfigurationSeason&,
                                const GsprtBounds& bounds) {
  SeasonComparison comparison;
  comparison.bounds = bounds;
  comparison.strError = "not compared yet";
  return comparison;
}

std::vector<std::string> comparisonWarnings(const SeasonComparison&) {
  return {};
}

void writeComparisonTable(std::ostream& out, const SeasonComparison& comparison) {
  out << "verdict: " << verdictText(comparison.verdict) << "\n";
}

std::string comparisonChartSvg(const SeasonComparison&) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}
