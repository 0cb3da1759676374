/*
 * Builds the reference of the description-file formats once as a Doc and renders it as Markdown
 * or, with --man, as a section 5 manual page. The text then goes to standard output, or with -o to
 * a file through write_author_files, which applies the same rules about identical bytes and
 * --force as the other authoring commands. formats_command binds the flags into one FormatsOptions
 * that both the parser and the later runner share.
 */
#include <memory>
#include <ostream>

#include "authoring/author_files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/formats_page.h"
#include "tools/report.h"

namespace tools {

std::string formats_text(bool man, const std::string& version) {
  // Both renderers work from this one Doc, so the Markdown and the manual page come from the same
  // reference.
  const Doc doc = formats_reference();
  if (!man) return render_markdown(doc);
  return render_man(doc, {"scenario_tool-formats", 5, "scenario_tool " + version, "File Formats",
                          "the line and train description files of a scenario"});
}

int run_formats(const FormatsOptions& options, std::ostream& out, std::ostream& err) {
  const std::string text = formats_text(options.man, options.version);
  if (!options.output) {
    out << text;
    return kExitClean;
  }
  // The single file goes to the author-file writer with the hint shown when it already holds other
  // bytes; report prints any failure and returns the status's exit code, which is kExitClean when
  // nothing failed.
  return report(err, "scenario_tool formats",
                write_author_files({{*options.output, text}}, {"another file (-o FILE)", options.force}));
}

// The command line of `scenario_tool formats`.
Command formats_command() {
  return {"formats",
          "Print the reference of the line and train description files (docs/description-files.md) as Markdown "
          "or as a manual page.",
          [](CLI::App& command) {
            // Held by a shared pointer so the options outlive this setup lambda: CLI11 fills them
            // while parsing, and the runner lambda reads them afterwards.
            auto options = std::make_shared<FormatsOptions>();
            options->version = SCENARIO_VERSION;
            command.add_flag("--man", options->man, "The manual page scenario_tool-formats(5) instead");
            command.add_option("-o,--output", options->output, "File to write (default: standard output)");
            command.add_flag("--force", options->force, kForceHelp);
            command.footer("With -o, a file that already holds the same bytes is left as it is; one with other "
                           "bytes stops the command, nothing written, unless --force is given.\n"
                           "Exit status: 0 written; 2 the file cannot be written; 64 bad usage; 73 the file holds "
                           "other bytes, nothing written (give --force, or another file with -o).");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_formats(*options, out, err);
            });
          }};
}

}  // namespace tools
