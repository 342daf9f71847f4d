#!/usr/bin/env python3
"""Checks the manifests for winget and Scoop that scripts/manifests.sh made:

    scripts/check-manifests.py DIR SHA256SUMS VERSION

Each file against the project's schema of its kind (packaging/manifests/schemas,
JSON Schema draft 7), and then what Quillory needs beyond the schemas: the
program zip of VERSION with its SHA-256 from SHA256SUMS, Quillory.exe alone as
the nested file, its folder on PATH, the user's scope, and Scoop's persisted
system.ini and Logs. Prints each fault and fails when there is one.
Needs Debian's python3-jsonschema and python3-yaml.
"""
import json
import pathlib
import sys

import jsonschema
import yaml

IDENTIFIER = "Quillory.Quillory"
SCHEMAS = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "manifests" / "schemas"
# Each file of a release's manifests, how it is read and the schema it meets.
FILES = {
    "Quillory.Quillory.yaml": (yaml.safe_load, "winget-version.schema.json"),
    "Quillory.Quillory.installer.yaml": (yaml.safe_load, "winget-installer.schema.json"),
    "Quillory.Quillory.locale.en-US.yaml": (yaml.safe_load, "winget-defaultLocale.schema.json"),
    "quillory.json": (json.loads, "scoop.schema.json"),
}


def zip_sum(sums_path, zip_name):
    """The SHA-256 of zip_name as its one line of SHA256SUMS gives it, or None."""
    found = [line.split()[0] for line in pathlib.Path(sums_path).read_text().splitlines()
             if len(line.split()) == 2 and line.split()[1].lstrip("*") == zip_name]
    return found[0] if len(found) == 1 else None


def schema_faults(name, manifest, schema_name):
    schema = json.loads((SCHEMAS / schema_name).read_text())
    validator = jsonschema.Draft7Validator(schema)
    for error in sorted(validator.iter_errors(manifest), key=lambda e: list(e.absolute_path)):
        where = "/".join(str(part) for part in error.absolute_path) or "(top)"
        yield f"{name}: not as its schema says, at {where}: {error.message}"


def winget_faults(version, installer, locale, version_manifest, zip_url, sum_):
    manifests = {"version": version_manifest, "installer": installer, "defaultLocale": locale}
    for kind, manifest in manifests.items():
        if manifest.get("PackageIdentifier") != IDENTIFIER:
            yield f"winget {kind}: the package identifier is not {IDENTIFIER}"
        if manifest.get("PackageVersion") != version:
            yield f"winget {kind}: the package version is not {version}"
    if len({m.get("ManifestVersion") for m in manifests.values()}) != 1:
        yield "winget: the three files name different manifest versions"
    if version_manifest.get("DefaultLocale") != locale.get("PackageLocale"):
        yield "winget: the default locale is not the locale file's"
    if installer.get("InstallerType") != "zip" or installer.get("NestedInstallerType") != "portable":
        yield "winget installer: not a zip holding a portable program"
    if installer.get("NestedInstallerFiles") != [{"RelativeFilePath": "Quillory.exe"}]:
        yield "winget installer: NestedInstallerFiles does not name Quillory.exe alone"
    if installer.get("ArchiveBinariesDependOnPath") is not True:
        yield ("winget installer: without ArchiveBinariesDependOnPath: true winget links the program"
               " elsewhere, and it looks for system.ini there")
    if installer.get("Scope") != "user":
        yield "winget installer: the scope is not user, where the user may write Logs"
    installers = installer.get("Installers") or []
    if len(installers) != 1:
        yield "winget installer: not the one installer of the zip"
        return
    if installers[0].get("Architecture") != "x86":
        yield "winget installer: the architecture is not x86"
    if installers[0].get("InstallerUrl") != zip_url:
        yield f"winget installer: the URL is not the release's {zip_url}"
    if sum_ is not None and installers[0].get("InstallerSha256") != sum_.upper():
        yield "winget installer: InstallerSha256 is not the zip's sum in SHA256SUMS, in capitals"
    if locale.get("Publisher") != "The Quillory developers":
        yield "winget defaultLocale: the publisher is not The Quillory developers"
    if locale.get("License") != "MIT" or not locale.get("LicenseUrl"):
        yield "winget defaultLocale: not the MIT License with the licence's URL"


def scoop_faults(version, scoop, zip_url, sum_):
    if scoop.get("version") != version:
        yield f"Scoop: the version is not {version}"
    if scoop.get("url") != zip_url:
        yield f"Scoop: the URL is not the release's {zip_url}"
    if sum_ is not None and scoop.get("hash") != sum_:
        yield "Scoop: the hash is not the zip's line of SHA256SUMS"
    if scoop.get("bin") != "Quillory.exe":
        yield "Scoop: bin is not Quillory.exe"
    persist = scoop.get("persist")
    persist = [persist] if isinstance(persist, str) else persist or []
    for kept in ("system.ini", "Logs"):
        if kept not in persist:
            yield f"Scoop: persist does not keep {kept}"
    # A persisted file that exists nowhere yet becomes a folder: the empty
    # UTF-16 LE system.ini (its byte-order mark) is made beside the program
    # first, and only where no persisted one exists.
    pre_install = scoop.get("pre_install")
    pre_install = "\n".join(pre_install) if isinstance(pre_install, list) else pre_install or ""
    for part in ('Test-Path "$persist_dir\\system.ini"', '"$dir\\system.ini"', "(0xFF, 0xFE)"):
        if part not in pre_install:
            yield f"Scoop: pre_install does not make an empty UTF-16 LE system.ini ({part})"
    if "github" not in (scoop.get("checkver") or {}):
        yield "Scoop: checkver does not look at the GitHub releases"
    autoupdate = scoop.get("autoupdate") or {}
    hash_ = autoupdate.get("hash") or {}
    if "$version" not in autoupdate.get("url", ""):
        yield "Scoop: autoupdate's URL does not follow the version"
    if not hash_.get("url", "").endswith("/SHA256SUMS") or "$sha256" not in hash_.get("regex", "") \
            or "$basename" not in hash_.get("regex", ""):
        yield "Scoop: autoupdate does not take the zip's line of SHA256SUMS"


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder, sums, version = pathlib.Path(argv[1]), argv[2], argv[3]
    faults = []
    manifests = {}
    for name, (read, schema_name) in FILES.items():
        path = folder / name
        if not path.is_file():
            faults.append(f"{name}: missing")
            continue
        manifests[name] = read(path.read_text(encoding="utf-8"))
        if not isinstance(manifests[name], dict):
            faults.append(f"{name}: not a mapping of fields")
            del manifests[name]
            continue
        faults.extend(schema_faults(name, manifests[name], schema_name))
    zip_name = f"Quillory-{version}-win32.zip"
    sum_ = zip_sum(sums, zip_name)
    if sum_ is None:
        faults.append(f"{sums}: no one line for {zip_name}")
    if len(manifests) == len(FILES):
        repository = manifests["quillory.json"].get("homepage", "").removeprefix("https://github.com/")
        zip_url = f"https://github.com/{repository}/releases/download/v{version}/{zip_name}"
        faults.extend(winget_faults(version, manifests["Quillory.Quillory.installer.yaml"],
                                    manifests["Quillory.Quillory.locale.en-US.yaml"],
                                    manifests["Quillory.Quillory.yaml"], zip_url, sum_))
        faults.extend(scoop_faults(version, manifests["quillory.json"], zip_url, sum_))
    for fault in faults:
        print(f"check-manifests: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"check-manifests: {folder}: the winget and Scoop manifests of Quillory {version}, as they should be")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
