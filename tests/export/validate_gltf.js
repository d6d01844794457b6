// Runs the Khronos glTF validator on one .glb or .gltf file (resources beside it are read too)
// and prints its report as JSON on stdout; exit status 0 when the report has no errors, 1 when it
// has, 2 when the validator cannot run. The module is found in GLTF_VALIDATOR (its folder) or
// among the globally installed node modules.
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');

function loadValidator() {
  const dirs = [];
  if (process.env.GLTF_VALIDATOR) dirs.push(process.env.GLTF_VALIDATOR);
  try {
    dirs.push(path.join(execSync('npm root -g', { encoding: 'utf8' }).trim(), 'gltf-validator'));
  } catch (e) { /* npm missing: only the given folder */ }
  for (const d of dirs) {
    try { return require(d); } catch (e) { /* next */ }
  }
  return null;
}

const validator = loadValidator();
if (!validator) {
  console.error('validate_gltf: the gltf-validator module is not installed (scripts/setup.sh installs it)');
  process.exit(2);
}
const file = process.argv[2];
const folder = path.dirname(file);
validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
  uri: path.basename(file),
  maxIssues: 100,
  externalResourceFunction: (uri) => new Promise((resolve, reject) => {
    fs.readFile(path.join(folder, decodeURIComponent(uri)), (err, data) => {
      if (err) reject(err.toString()); else resolve(new Uint8Array(data));
    });
  }),
}).then((report) => {
  console.log(JSON.stringify(report, null, 1));
  process.exit(report.issues.numErrors === 0 ? 0 : 1);
}).catch((err) => {
  console.error('validate_gltf: ' + err);
  process.exit(2);
});
